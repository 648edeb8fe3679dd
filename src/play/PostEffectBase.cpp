/*
 * Creates the material on demand; an empty shader name makes no attempt.
 */
#include "play/PostEffectBase.h"

eng::PostMaterial* PostEffectBase::_Material(const eng::RenderDevice& device) {
    if (!_material && !shader.empty()) _material = eng::PostMaterial::Create(device, shader);
    return _material.get();
}

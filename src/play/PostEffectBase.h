#pragma once
// The base of a camera post-process: the material, made on first use from the
// shader set in the scene and kept. While no material can be made (unknown
// shader, no render targets), every read tries again.
#include "platform/render/PostMaterial.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

class PostEffectBase : public eng::Behaviour {
public:
    /// Shader name, set in the scene.
    std::string shader = std::string(eng::PostMaterial::kDirectionalBlur);

    /// The material, made on the first read that can make one; null until then.
    eng::PostMaterial* _Material(const eng::RenderDevice& device);

protected:
    std::unique_ptr<eng::PostMaterial> _material;
};

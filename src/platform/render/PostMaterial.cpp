/*
 * Draws one render target into another, either as a plain scaled copy or as a blur made of five
 * shifted copies. Both ways switch the device's target, draw, and put the previous target back, so
 * a caller's drawing goes on where it was.
 */
#include "platform/render/PostMaterial.h"

namespace eng {

bool PostMaterial::ShaderSupported(const RenderDevice& device, std::string_view shader) {
    return shader == kDirectionalBlur && device.TargetsSupported();
}

std::unique_ptr<PostMaterial> PostMaterial::Create(const RenderDevice& device, std::string_view shader) {
    if (!ShaderSupported(device, shader)) return nullptr;
    return std::unique_ptr<PostMaterial>(new PostMaterial(std::string(shader)));
}

Vector4 PostMaterial::GetVector(const std::string& name) const {
    auto f = m_vectors.find(name);
    return f == m_vectors.end() ? Vector4{0, 0, 0, 0} : f->second;
}

void PostMaterial::Copy(RenderDevice& device, const RenderTarget& source, RenderTarget* dest) {
    RenderTarget* before = device.CurrentTarget();
    device.SetTarget(dest);
    // Asked after SetTarget, so this is the size of the destination, or of the screen when dest is
    // null.
    const PixelSizeI size = device.PixelSize();
    device.DrawImage({.texture = &source.GetTexture(),
                      .dest = {0, 0, float(size.w), float(size.h)},
                      .blend = BlendMode::Copy});
    device.SetTarget(before);
}

void PostMaterial::Blit(RenderDevice& device, const RenderTarget& source, RenderTarget& dest) const {
    const Vector4 off = GetVector("_offsets");
    RenderTarget* before = device.CurrentTarget();
    device.SetTarget(&dest);
    const float w = float(dest.Width()), h = float(dest.Height());
    // Offsets are pixels of the source; scale them to the destination.
    const float dx = off[0] * w / float(source.Width()), dy = off[1] * h / float(source.Height());
    // The unshifted tap comes first and is copied, so it replaces whatever the destination held.
    // Over an opaque picture, tap 2 at 1/2 leaves halves and tap 3 at 1/3 leaves thirds, up to a
    // fifth each after tap 5.
    constexpr int kTaps[] = {0, -1, 1, -2, 2};
    int k = 0;
    for (int t : kTaps) {
        ++k;
        device.DrawImage({.texture = &source.GetTexture(),
                          .dest = {dx * float(t), dy * float(t), w, h},
                          .tint = {1, 1, 1, 1.f / float(k)},
                          .blend = k == 1 ? BlendMode::Copy : BlendMode::Alpha});
    }
    device.SetTarget(before);
}

} // namespace eng

#pragma once
// A post-process material: a named shader, its named vectors, and the passes
// that draw one render target into another. The only shader so far is
// "Hidden/DirectionalBlur", a five-tap box blur along the vector "_offsets"
// (x, y in pixels of the picture it reads); offsets of 0 copy the picture.
//
// The taps are drawn as a running average (tap k over the result at alpha
// 1/k), so the blur needs nothing but plain copies and alpha blending and runs
// the same on the GPU and the software renderer.
#include "platform/render/RenderDevice.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

using Vector4 = std::array<float, 4>;

class PostMaterial {
public:
    static constexpr std::string_view kDirectionalBlur = "Hidden/DirectionalBlur";

    /// Whether the device can run the shader (targets, and a shader we know).
    static bool ShaderSupported(const RenderDevice& device, std::string_view shader);
    /// A material of the shader; null when the shader is unknown or unsupported.
    static std::unique_ptr<PostMaterial> Create(const RenderDevice& device, std::string_view shader);

    const std::string& Shader() const { return m_shader; }
    void SetVector(const std::string& name, Vector4 value) { m_vectors[name] = value; }
    /// The vector set under `name`, zeros when none was.
    Vector4 GetVector(const std::string& name) const;

    /// Draws `source` into `dest` through every pass of the shader, scaled to dest's size.
    void Blit(RenderDevice& device, const RenderTarget& source, RenderTarget& dest) const;

    /// A plain scaled copy of `source` into `dest`, or into the screen when dest is null.
    static void Copy(RenderDevice& device, const RenderTarget& source, RenderTarget* dest);

private:
    explicit PostMaterial(std::string shader) : m_shader(std::move(shader)) {}
    std::string m_shader;
    std::map<std::string, Vector4> m_vectors;
};

} // namespace eng

#pragma once
// Shared pieces of the render tests: a headless device and colour probes.
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace eng::test {

inline std::string FixturesDir() { return std::string(TAMBLO_TEST_DIR) + "/platform/render/fixtures"; }

inline std::unique_ptr<RenderDevice> Headless(int w = 200, int h = 400) {
    return RenderDevice::Create({.width = w, .height = h, .windowed = false});
}

inline std::string Describe(const Color& c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return s.str();
}

/// Channel-wise comparison with a tolerance on the 0..1 scale.
inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 3.f / 255) {
    const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

/// Number of pixels whose colour differs from `background`.
inline int CountNot(const PixelImage& image, const Color& background) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!Near(image.At(x, y), background, 8.f / 255)) ++n;
    return n;
}

} // namespace eng::test

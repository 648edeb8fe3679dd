#pragma once
// RGBA bytes read back from a render target or the screen, and their PNG form.
#include "platform/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

class PixelImage {
public:
    PixelImage() = default;
    /// `rgba` holds width * height * 4 bytes, rows top to bottom.
    PixelImage(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }
    const std::vector<std::uint8_t>& Bytes() const { return m_rgba; }

    /// The pixel at (x, y); transparent black outside the image.
    Color At(int x, int y) const;

    /// PNG file bytes; empty (and an error logged) when the image is empty.
    std::vector<std::uint8_t> EncodePng() const;
    /// Writes a PNG file; false (and an error logged) on failure.
    bool SavePng(const std::string& path) const;
    /// Whether the bytes start with the PNG signature.
    static bool IsPng(std::span<const std::uint8_t> bytes);
    /// The pixels of a PNG file's bytes; empty when they are not a PNG or
    /// cannot be read, with the reason in `error` when given, else logged.
    /// No other format is read. With `error` given it logs nothing, so it
    /// may run on any thread.
    static PixelImage DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    struct Size {
        int width = 0;
        int height = 0;
    };
    /// The size a picture's bytes declare, read from the header without
    /// decoding; none when they are not a PNG.
    static std::optional<Size> ProbeSize(std::span<const std::uint8_t> bytes);
    /// The same, read from a file.
    static PixelImage LoadPng(const std::string& path);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

} // namespace eng

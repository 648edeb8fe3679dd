/*
 * Turns picture names into paths inside the cache folder and does the file work on them. Checking,
 * writing, deleting and loading all get their path from PicturePath, so a refused name never
 * reaches the disk. Loading then goes from the cheapest test to the dearest: name, file size,
 * image dimensions, full decode. No state is kept between calls.
 */
#include "Technologies/TzCrossSell/TzCrossSellCache.h"

#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/OutsideText.h"

#include <filesystem>
#include <system_error>

std::string TzCrossSellCache::FileNameOf(std::string_view url) {
    size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool TzCrossSellCache::IsBareName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool TzCrossSellCache::IsWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

std::optional<std::string> TzCrossSellCache::PicturePath(std::string_view fileName) {
    // The configuration shares the folder: a picture never takes its name.
    if (!IsBareName(fileName) || fileName == ConfigFileName) {
        eng::Log::Warning("[TzCrossSell] refused picture file name [ " + eng::LogExcerpt(fileName) +
                          " ]: not a bare name in the cache folder");
        return std::nullopt;
    }
    return std::string(Folder) + "/" + std::string(fileName);
}

bool TzCrossSellCache::PictureExists(std::string_view fileName) {
    std::optional<std::string> path = PicturePath(fileName);
    return path && eng::Files::FileExists(*path);
}

bool TzCrossSellCache::WritePicture(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    std::optional<std::string> path = PicturePath(fileName);
    return path && eng::Files::WriteBytes(*path, bytes);
}

bool TzCrossSellCache::DeletePicture(std::string_view fileName) {
    std::optional<std::string> path = PicturePath(fileName);
    if (!path) return false;
    // A file that is already missing counts as deleted, so repeating the call still gives true.
    return !eng::Files::FileExists(*path) || eng::Files::DeleteFile(*path);
}

std::shared_ptr<const eng::PixelImage> TzCrossSellCache::LoadPicture(std::string_view fileName, std::string& error) {
    std::optional<std::string> path = PicturePath(fileName);
    if (!path) {
        error = "not a bare file name";
        return nullptr;
    }
    std::optional<std::filesystem::path> full = eng::Files::Resolve(*path);
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing. The 0 used
    // when Resolve fails is never taken for a size, as the next test returns first.
    const auto size = full ? std::filesystem::file_size(*full, ec) : 0;
    if (!full || ec) {
        error = "the file cannot be read";
        return nullptr;
    }
    // Both caps hold before a byte is decoded: a picture comes from anywhere.
    if (size > MaxPictureBytes) {
        error = "the file has " + std::to_string(size) + " bytes, more than " + std::to_string(MaxPictureBytes);
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = eng::Files::ReadBytes(*path);
    if (!bytes) {
        error = "the file cannot be read";
        return nullptr;
    }
    // The dimensions are probed first because a small compressed file can unpack into a huge
    // image. A side of 4096 passes, 4097 is refused.
    std::optional<eng::PixelImage::Size> dims = eng::PixelImage::ProbeSize(*bytes);
    if (!dims) {
        error = "not a picture";
        return nullptr;
    }
    if (dims->width > MaxPictureSide || dims->height > MaxPictureSide) {
        error = "the picture is " + std::to_string(dims->width) + " x " + std::to_string(dims->height) +
                ", larger than " + std::to_string(MaxPictureSide) + " on a side";
        return nullptr;
    }
    auto picture = std::make_shared<eng::PixelImage>(eng::PixelImage::DecodePng(*bytes));
    // An empty image is how a failed decode shows here, so callers get null and never a picture
    // without pixels.
    if (picture->Empty()) {
        error = "the picture cannot be decoded";
        return nullptr;
    }
    return picture;
}

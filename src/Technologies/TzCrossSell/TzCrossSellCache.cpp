#include "Technologies/TzCrossSell/TzCrossSellCache.h"

#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/OutsideText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

std::string TzCrossSellCache::FileNameOf(std::string_view url) {
    size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string TzCrossSellCache::PictureFileName(std::string_view sku, std::string_view url) {
    std::string name = FileNameOf(url);
    if (!IsBareName(name)) return name;
    name = std::string(eng::CutUtf8(name, MaxAddressNameBytes));
    // Skus match ignoring case: the prefix is the lower-case sku when it is
    // plain, else a digest of it (no plain sku holds '~').
    std::string prefix;
    bool plain = !sku.empty() && sku.size() <= 40;
    for (char c : sku) {
        const unsigned char u = static_cast<unsigned char>(c);
        plain = plain && (std::isalnum(u) || c == '-' || c == '_' || c == '.');
        prefix += static_cast<char>(std::tolower(u));
    }
    if (!plain) {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : prefix) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof hex, "~%016llx", static_cast<unsigned long long>(h));
        prefix = hex;
    }
    return prefix + "_" + name;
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
    return CheckPicture(*bytes, error);
}

std::shared_ptr<const eng::PixelImage> TzCrossSellCache::CheckPicture(std::span<const std::uint8_t> bytes,
                                                                      std::string& error) {
    // Every cap holds before a byte is decoded: a picture comes from anywhere.
    if (bytes.size() > MaxPictureBytes) {
        error = "the file has " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(MaxPictureBytes);
        return nullptr;
    }
    std::optional<eng::PixelImage::Size> dims = eng::PixelImage::ProbeSize(bytes);
    if (!dims) {
        error = "not a PNG picture";
        return nullptr;
    }
    if (dims->width > MaxPictureSide || dims->height > MaxPictureSide) {
        error = "the picture is " + std::to_string(dims->width) + " x " + std::to_string(dims->height) +
                ", larger than " + std::to_string(MaxPictureSide) + " on a side";
        return nullptr;
    }
    std::string why;
    auto picture = std::make_shared<eng::PixelImage>(eng::PixelImage::DecodePng(bytes, &why));
    if (picture->Empty()) {
        error = why.empty() ? "the picture cannot be decoded" : why;
        return nullptr;
    }
    return picture;
}

size_t TzCrossSellCache::PictureBytes(std::string_view except) {
    size_t total = 0;
    for (const std::string& name : eng::Files::ListFolder(Folder)) {
        if (name == ConfigFileName || name == except) continue;
        std::optional<std::filesystem::path> full = eng::Files::Resolve(std::string(Folder) + "/" + name);
        std::error_code ec;
        if (full && std::filesystem::is_regular_file(*full, ec)) {
            const auto size = std::filesystem::file_size(*full, ec);
            if (!ec) total += static_cast<size_t>(size);
        }
    }
    return total;
}

size_t TzCrossSellCache::DeletePicturesExcept(const std::vector<std::string>& keep) {
    size_t gone = 0;
    for (const std::string& name : eng::Files::ListFolder(Folder)) {
        if (name == ConfigFileName || std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
        if (!IsBareName(name)) continue;
        std::optional<std::filesystem::path> full = eng::Files::Resolve(std::string(Folder) + "/" + name);
        std::error_code ec;
        if (!full || !std::filesystem::is_regular_file(*full, ec)) continue;
        if (DeletePicture(name)) ++gone;
    }
    return gone;
}

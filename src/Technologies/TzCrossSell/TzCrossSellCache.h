#pragma once
// The cross-promotion folder in the data folder: the configuration file and
// the advert pictures. A picture's file name is taken from a downloaded
// address, so it is accepted only as a bare name inside this folder (no
// separators, not empty, not "." or ".."), checked at every read, write and
// delete, whatever the record says.
#include "platform/render/PixelImage.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TzCrossSellCache {
public:
    static constexpr const char* Folder = "/CrossSell";
    static constexpr const char* ConfigFile = "/CrossSell/TzCrossSellConfig.xml";
    static constexpr std::string_view ConfigFileName = "TzCrossSellConfig.xml";
    /// Largest picture file decoded, bytes.
    static constexpr size_t MaxPictureBytes = 4u << 20;
    /// Largest picture side decoded, pixels: the view lays a picture out at
    /// 640 x 1136, so this is room for any phone screen and no more.
    static constexpr int MaxPictureSide = 2048;
    /// What the pictures in the folder may hold together, bytes.
    static constexpr size_t MaxFolderBytes = 32u << 20;
    /// Longest file name kept from an address, bytes.
    static constexpr size_t MaxAddressNameBytes = 120;

    /// The text after the last '/' of an address.
    static std::string FileNameOf(std::string_view url);
    /// The cache file name of an app's picture: the address's name after a
    /// prefix of the app's own, so apps whose addresses end alike keep
    /// their own files. Not bare when the address gives no usable name.
    static std::string PictureFileName(std::string_view sku, std::string_view url);
    static bool IsBareName(std::string_view name);
    /// Only these are fetched.
    static bool IsWebAddress(std::string_view url);

    /// The data-folder name of a picture; none (logged) for a name that is not
    /// bare or is the configuration file's.
    static std::optional<std::string> PicturePath(std::string_view fileName);
    static bool PictureExists(std::string_view fileName);
    static bool WritePicture(std::string_view fileName, std::span<const std::uint8_t> bytes);
    /// Deletes the picture; true when it is gone (refused names stay and give false).
    static bool DeletePicture(std::string_view fileName);
    /// The decoded picture, or none with `error` filled: a refused name, a
    /// missing or unreadable file, a file or an image over the caps, bad bytes.
    static std::shared_ptr<const eng::PixelImage> LoadPicture(std::string_view fileName, std::string& error);
    /// The picture the bytes hold, or none with `error` filled: more bytes
    /// than the cap, not a PNG, a side over the cap, bad data. Safe on any
    /// thread.
    static std::shared_ptr<const eng::PixelImage> CheckPicture(std::span<const std::uint8_t> bytes, std::string& error);
    /// The bytes the pictures in the folder take (every file but the
    /// configuration and `except`).
    static size_t PictureBytes(std::string_view except = {});
    /// Deletes every file in the folder but the configuration and the named ones; how many went.
    static size_t DeletePicturesExcept(const std::vector<std::string>& keep);
};

#pragma once
// The cross-promotion side of the dev server: the configuration answered to
// "/config" with the key "cross_sell", whose picture addresses point back at
// this server, and the portrait pictures themselves, PNGs drawn here. A
// picture named in DevStore::crossSellMissing answers 404.
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"

#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct DevStore;

/// One promoted app of the served configuration.
struct DevCrossSellApp {
    std::string sku;
    std::string title;
    std::string package;
    std::string scheme;
    /// the picture's file name under /crosssell/
    std::string picture;
    /// the picture's tag; change it to make clients fetch the picture again
    std::string tag;
    int rotationLimit = 3;
    /// the whole picture address instead of this server's, when set
    std::string pictureUrl = "";
};

/// The two apps served by default.
std::vector<DevCrossSellApp> DefaultCrossSellApps();
/// The configuration document for these apps, pictures under `base` + "/crosssell/".
std::string CrossSellConfigXml(const std::vector<DevCrossSellApp>& apps, const std::string& base);
/// The PNG bytes of a served picture; empty for an unknown name. The same bytes every call.
const std::string& CrossSellPicturePng(std::string_view name);
/// The path of a served picture.
std::string CrossSellPicturePath(std::string_view name);

DevReply CrossSellConfig(const DevRequest& req, DevStore& store);
DevReply CrossSellPicture(const DevRequest& req, DevStore& store);

} // namespace devserver

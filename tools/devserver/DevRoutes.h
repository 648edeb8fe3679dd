#pragma once
// The dev server's default answers, one row per method and path: the SDK
// server, the analytics server and the geo-IP service. Add a row to answer a
// new path; a test overrides any row with DevServer::Script.
#include "devserver/DevCrossSell.h"
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace devserver {

/// What the default answers remember between requests (the cloud data).
struct DevStore {
    std::mutex mutex;
    std::map<std::string, std::string> cloud;
    /// The password "/backdoor/authenticate" accepts.
    std::string backdoorPassword = "tamblo";
    /// The app version of the served remote configuration's in-review lists.
    std::string appVersion = "1.0";
    /// The served remote configuration's IsNewIOSApp and TzRateUsMode.
    bool isNewIOSApp = true;
    std::string rateUsMode = "Non5Star";
    /// The feedback texts "/rate-us/feedback" accepted, decoded, oldest first.
    std::vector<std::string> feedback;
    /// The telemetry key and geo-IP account the services accept (the game's
    /// development placeholders).
    std::string analyticsApiKey = "devAnalyticsKey0devAnalyticsKey0";
    std::string geoipUserId = "000000";
    std::string geoipLicenseKey = "devLicense00";
    /// The spreadsheet cell the tuner reads; empty serves DefaultTunerCell().
    std::string sheetCell;
    /// The served remote configuration's cross-promotion share, percent.
    int crossCellRate = 10;
    /// The served remote configuration's interstitial schedule.
    std::string interstitialShowLogic = "{4,0,3,60,2,100}";
    /// The apps of the served cross-promotion configuration.
    std::vector<DevCrossSellApp> crossSellApps = DefaultCrossSellApps();
    /// Picture file names that answer 404.
    std::set<std::string> crossSellMissing;
};

struct DevRoute {
    std::string method;
    /// The exact path, or a prefix when it ends in '*'.
    std::string path;
    std::function<DevReply(const DevRequest&, DevStore&)> answer;
};

/// Every default route.
const std::vector<DevRoute>& DefaultRoutes();
/// The answer to a path no route names: 404.
DevReply NotFound(const DevRequest& req);

} // namespace devserver

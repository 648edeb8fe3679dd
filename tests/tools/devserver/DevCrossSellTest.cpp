// The dev server's cross-promotion: a configuration the game reads whose
// pictures point back at the server, the pictures it draws, the not-found
// mode and the hit counts in /dev/received.
#include "Technologies/ModelFields.h"
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "devserver/DevCrossSell.h"
#include "devserver/DevServer.h"
#include "platform/render/PixelImage.h"
#include "platform/web/Web.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <span>
#include <thread>

using namespace eng;

namespace {

// Replies are completed by Web::Poll, so the waiting has to poll. After 5 s without an answer it
// records a failure and still returns the result, which lets the caller's own checks report what
// they see.
WebResult Await(const WebRequest& req) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!req.Done() && std::chrono::steady_clock::now() < give_up) {
        Web::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(req.Done());
    return req.Result();
}

} // namespace

TEST(DevCrossSell, ServesAConfigurationWithItsOwnPicturesAndCountsTheirHits) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    WebResult reply = Await(Web::PostForm(server.BaseUrl() + "/config", {{"key", "cross_sell"}, {"environment", "live"}},
                                          {{"api_key", "K"}}));
    ASSERT_TRUE(reply.IsOk()) << reply.error;
    // Read with the game's own model reader, so a field the server writes in a way the game cannot
    // read fails here.
    TzCrossSellConfig config = ModelFromXmlText<TzCrossSellConfig>(reply.body);
    ASSERT_EQ(config.appConfigs.size(), 2u);
    EXPECT_EQ(config.crossPriorities, (std::vector<std::string>{"*: drevik, orbelle"}));

    for (const CsAppConfig& app : config.appConfigs) {
        // The port is known only at run time, so the addresses in the configuration have to be
        // built from the running server's own base URL.
        ASSERT_TRUE(app.fullAdPortraitUrl.starts_with(server.BaseUrl() + "/crosssell/")) << app.fullAdPortraitUrl;
        WebResult png = Await(Web::Get(app.fullAdPortraitUrl));
        ASSERT_TRUE(png.IsOk()) << png.error;
        // The span only looks into png.body, which lives until the end of this turn of the loop.
        PixelImage picture = PixelImage::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.body.data()),
                                                             png.body.size()));
        EXPECT_EQ(picture.Width(), 640);
        EXPECT_EQ(picture.Height(), 1136);
        // A second download, compared byte for byte: drawing the picture anew must not change it.
        // It also makes two hits for each picture, which the count below relies on.
        EXPECT_EQ(Await(Web::Get(app.fullAdPortraitUrl)).body, png.body) << "the same bytes every time";
    }
    {
        // The store is shared with the thread that answers requests; the block releases the mutex
        // before the next request needs an answer.
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.insert("orbelle_portrait.png");
    }
    EXPECT_EQ(Await(Web::Get(server.BaseUrl() + "/crosssell/orbelle_portrait.png")).status, 404);

    nlohmann::json received = nlohmann::json::parse(Await(Web::Get(server.BaseUrl() + "/dev/received")).body);
    int hits = 0;
    for (const auto& r : received) hits += r["path"] == "/crosssell/orbelle_portrait.png";
    // Two hits from the loop and one from the request answered with 404: a picture counts as asked
    // for even when it is not served.
    EXPECT_EQ(hits, 3);
    // The client side is shut down first, while the server it talks to is still there.
    Web::Shutdown();
    server.Stop();
}

// The configuration download against servers that misbehave, over real HTTP
// on the loopback: whatever comes back, nothing but a whole configuration is
// stored, the frames go on and the log gets one short line.
#include "Technologies/TzRemote/TzRemote.h"
#include "devserver/DevServer.h"
#include "devserver/RemoteConfigXml.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using devserver::DevReply;
using devserver::DevServer;
namespace fs = std::filesystem;

namespace {

// Each captured log line is searched for this text, so it has to be something no ordinary message
// contains.
constexpr const char* kApiKey = "K-hostile-5550123";
constexpr size_t kCap = 512 * 1024;

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Runs the real download against two local servers. The web limits are set low so that a stalled
// reply fails within a second.
class HostileServer : public testsupport::TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        // Only the remote configuration asks "/config" here.
        TzKey::EnableTzCrossSell = false;
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(elsewhere.Start());
        eng::Settings& s = eng::Settings::Current();
        s.Set("keys.sdkApiKey", kApiKey);
        s.Set("web.connectTimeoutMs", 500);
        s.Set("web.timeoutMs", 800);
        s.Set("web.maxReplyBytes", static_cast<int>(kCap));
    }
    void TearDown() override {
        // The web channel is shut down first, so no transfer is still running when the servers
        // stop.
        eng::Web::Shutdown();
        server.Stop();
        elsewhere.Stop();
        eng::Settings::Current() = saved;
        TechFixture::TearDown();
    }

    // Copied when the fixture is constructed, before SetUp changes anything, so TearDown can put
    // back the settings other tests rely on.
    eng::Settings saved = eng::Settings::Current();
    DevServer server;
    DevServer elsewhere; ///< the other host a redirect points to
};

TEST_F(HostileServer, NothingIsStoredTheFramesGoOnAndOneShortLineIsLogged) {
    const std::string valid = devserver::RemoteConfigXml({.version = 9});
    const std::string elsewhereUrl = "http://localhost:" + std::to_string(elsewhere.Port());
    struct Row {
        const char* name;
        DevReply reply;
        std::string base; ///< empty: the server's own address
        // True only for the row whose configuration is valid but has an overlong text: it is kept
        // with that text shortened.
        bool usedCut = false; ///< the reply is stored and used, held to its limits
        /// A reply that arrives and does not read is always logged; a transport
        /// failure only under the plugin's or the web channel's log switch.
        bool arrives = false;
    };
    // Several rows carry a valid body, so only the transport can be the reason for refusing it.
    // The deep and huge bodies stay under the size cap: the XML is 33000 * 7 + 29 = 231029 bytes
    // against 524288, so it is the reading that is tested. The first row passes the cap by just
    // its 29 bytes of tags.
    const std::vector<Row> rows = {
        {"over the size cap", {.body = "<RemoteConfig>" + std::string(kCap, ' ') + "</RemoteConfig>"}},
        {"a slow trickle past the timeout", {.body = valid, .trickleMs = 50}},
        {"a redirect to another host", {.status = 302, .headers = {{"Location", elsewhereUrl + "/config"}}}},
        {"https to a server that speaks http", {.body = valid}, "https://127.0.0.1:" + std::to_string(server.Port())},
        {"a 302 on the keyed POST", {.status = 302, .headers = {{"Location", "/config-moved"}}}},
        {"deep XML", {.body = "<RemoteConfig>" + Repeat("<a>", 33000) + Repeat("</a>", 33000) + "</RemoteConfig>"},
         "", false, true},
        {"deep JSON", {.body = Repeat("[", 100000) + Repeat("]", 100000)}, "", false, true},
        {"a huge text field", {.body = "<RemoteConfig><ConfigVersion>9</ConfigVersion><FBPostText_001>" +
                                       std::string(350000, 'w') + "</FBPostText_001></RemoteConfig>"},
         "", true, true},
        {"control bytes in the body", {.body = "\x1b[2J\x1b[31m\x07junk\r\n\x1b]0;title\x07" + std::string(4096, '\x1b')},
         "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new world and new singletons, so neither configuration nor download
        // state carries over.
        m_world.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        m_world = std::make_unique<eng::World>();
        server.Reset();
        elsewhere.Reset();
        // Without this, the configuration stored by the huge text row would still be there for the
        // row after it and be taken for its result.
        fs::remove_all(m_dir / "TzRemote");
        eng::Settings::Current().Set("server.sdkBase", row.base.empty() ? server.BaseUrl() : row.base);
        server.Script("/config", row.reply);
        // Both redirect targets would serve a valid configuration, so a redirect that was followed
        // shows up in the version as well as in the request lists.
        server.Script("/config-moved", {.body = valid});
        elsewhere.Script("/config", {.body = valid});

        // Capturing starts before the host, because the download begins with it.
        eng::LogCapture log;
        StartHost();
        TzRemote* remote = TechMgr::Remote();
        int frames = 0;
        // The limit is far above the 800 ms web timeout; it turns a download that never ends into
        // a failed check instead of a hanging test.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (remote->IsDownloading() && std::chrono::steady_clock::now() < give_up) {
            eng::Web::Poll();
            Frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(2);
        EXPECT_FALSE(remote->IsDownloading()) << "download still in flight after 5 s";
        // At least one frame ran while the download was in flight, so waiting for the server does
        // not block the game loop.
        EXPECT_GT(frames, 0);
        const int64_t before = m_world->clock.frameCount;
        Frames(10);
        EXPECT_EQ(m_world->clock.frameCount, before + 10) << "the frames must keep running";

        EXPECT_EQ(fs::exists(m_dir / "TzRemote" / "RemoteConfig.xml"), row.usedCut);
        // Version 9 is what the servers offer and 0 is what a configuration holds when nothing was
        // loaded.
        EXPECT_EQ(remote->Config().ConfigVersion, row.usedCut ? 9 : 0);
        EXPECT_LE(remote->Config().FBPostText_001.size(), RemoteConfig::MaxTextBytes);
        EXPECT_TRUE(elsewhere.Requests().empty()) << "the key went to another host";
        EXPECT_TRUE(server.Requests("/config-moved").empty()) << "a redirect of the keyed POST was followed";

        int problems = 0;
        for (const std::string& line : log.Lines()) {
            // The bound keeps a reply's body from being copied into the log, such as the row with
            // 4096 escape bytes.
            EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
            EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
            // Read as unsigned, because with a signed char the bytes of UTF-8 text would be
            // negative and fail the comparison.
            for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 || c == '\n') << "a raw control byte in " << line.substr(0, 80);
            if (line.starts_with("warning: ") || line.starts_with("error: ")) ++problems;
        }
        // Exactly one warning or error when a reply arrived but did not read cleanly, the
        // shortened text included, and none for a transport failure with the log switches off.
        EXPECT_EQ(problems, row.arrives ? 1 : 0)
            << (log.Lines().empty() ? std::string("no lines") : log.Lines().back().substr(0, 200));
    }
}

} // namespace

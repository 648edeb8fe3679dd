// The debug panel's password check against the dev server over real HTTP on
// the loopback: granted, refused (" ~" and " x") and a transport error.
#include "devserver/DevServer.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "support/BackdoorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using devserver::DevReply;

// Runs the panel's check with real requests while the test plays the player: it types into the
// keyboard, steps frames and then reads the knob, the panel and the stored record.
class BackdoorAuthenticateTest : public testsupport::BackdoorFixture {
protected:
    // The order matters: the server must be running before its address is known, and the settings
    // must be in place before StartHost brings up the code that uses them.
    void SetUp() override {
        BackdoorFixture::SetUp();
        ASSERT_TRUE(server.Start());
        eng::Settings& s = eng::Settings::Current();
        s.Set("server.sdkBase", server.BaseUrl());
        // Both timeouts are shorter than the 5 s Check waits, so a request that gets no answer
        // ends as a transport error before Check gives up.
        s.Set("web.connectTimeoutMs", 1000);
        s.Set("web.timeoutMs", 2000);
        StartHost();
        b = TechMgr::Backdoor();
        // Logging is switched on because two tests read the check's progress from the captured
        // log.
        b->LogEnabled(true);
        b->knobScript->SetViewActive(true);
    }
    // The web is shut down while the server still runs, and the settings go back last of the
    // test's own changes, since Settings::Current() is shared by the whole process.
    void TearDown() override {
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
        BackdoorFixture::TearDown();
    }

    // Types the password into the keyboard the panel asks with, then runs
    // frames until the check has its answer.
    void Check(const std::string& password) {
        b->TryToOpenBackdoor();
        auto kb = eng::NativeKeyboard::Current();
        // In a helper an ASSERT returns from the helper only, so the calling test goes on after
        // this failure.
        ASSERT_NE(kb, nullptr);
        // A secure keyboard does not show the password as it is typed.
        EXPECT_TRUE(kb->Def().secure);
        // Text and Return are injected within one frame, the text first, so that Return submits
        // the complete password.
        Frame([&] {
            eng::Input::InjectText(password);
            eng::Input::InjectKey("Return");
        });
        // Gives the submitted entry a frame to start the routine; without it the loop below could
        // find nothing running and end before the request was sent.
        Frame();
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (b->IsRoutineRunning(TzBackdoor::kCheckRoutine) && std::chrono::steady_clock::now() < give_up) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(b->IsRoutineRunning(TzBackdoor::kCheckRoutine)) << "no answer after 5 s";
        Frame();
    }
    std::string Label() const { return b->knobScript->Label(); }

    // Copied when the fixture is constructed, before SetUp changes the settings, so TearDown can
    // put back the original values.
    eng::Settings saved = eng::Settings::Current();
    devserver::DevServer server;
    TzBackdoor* b = nullptr;
};

TEST_F(BackdoorAuthenticateTest, TheRightPasswordIsGrantedStoredAndNeverLogged) {
    // Capturing starts before the check so that no line written during it escapes the search
    // below.
    eng::LogCapture log;
    Check("tamblo");
    EXPECT_TRUE(b->Db().backdoorAllowed);
    EXPECT_TRUE(b->IsPanelShown());
    auto seen = server.Requests("/backdoor/authenticate");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Field("password"), "tamblo");
    EXPECT_EQ(seen[0].Header("api_key"), TzKey::TzServerApiKey());
    EXPECT_TRUE(log.Contains("Check password with TZSERVER ... [ START ]"));
    EXPECT_TRUE(log.Contains("SUCCESS [ DONE ], Server Response: HTTP 200, granted"));
    // Every captured line is searched for both the password and the API key, since a log line may
    // quote a request's form or its headers.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("tamblo"), std::string::npos) << line;
        EXPECT_EQ(line.find(TzKey::TzServerApiKey()), std::string::npos) << line;
    }
    // A few frames for the changed record to be written before it is read from disk.
    Frames(3);
    EXPECT_NE(OnDisk("TzBackdoorDb").find("\"backdoorAllowed\":true"), std::string::npos);
    // The password is looked for together with a closing quote, as it would end a JSON string; a
    // longer word that merely begins the same way does not count.
    for (const std::string& key : m_prefs->Keys()) EXPECT_EQ(m_prefs->GetString(key, "").find("tamblo\""), std::string::npos);

    // From now on the hold opens the panel without asking.
    b->prefabCtrl->Hide();
    // The panel was hidden first, so its being shown afterwards is the result of this call, and no
    // keyboard means that the stored permission was enough.
    b->TryToOpenBackdoor();
    EXPECT_EQ(eng::NativeKeyboard::Current(), nullptr);
    EXPECT_TRUE(b->IsPanelShown());
}

// The server's plain refusal adds " ~" to the label and any other unaccepted answer adds " x";
// both hide the knob.
TEST_F(BackdoorAuthenticateTest, RefusalsMarkTheKnobAndHideIt) {
    Check("guess");
    EXPECT_FALSE(b->Db().backdoorAllowed);
    EXPECT_FALSE(b->IsKnobShown());
    EXPECT_FALSE(b->IsBuilt());
    EXPECT_TRUE(Label().ends_with(" ~")) << Label();

    // Any other answer, a success word that is not the token among them.
    const std::vector<DevReply> others = {DevReply{.body = "Password failed"}, DevReply{.body = "unsuccessful"},
                                          DevReply{.status = 500, .body = "success"}};
    // The rows sit close to real answers: the refusal with a capital letter, a word that contains
    // the success token, and the right token with status 500. None of them may grant access or
    // count as the plain refusal.
    for (const DevReply& reply : others) {
        SCOPED_TRACE(reply.body);
        server.Script("/backdoor/authenticate", reply);
        // The refusal before this one hid the knob, so it is shown again; otherwise the check that
        // it is hidden would pass without the new reply doing anything.
        b->knobScript->SetViewActive(true);
        Check("guess");
        EXPECT_FALSE(b->Db().backdoorAllowed);
        EXPECT_FALSE(b->IsKnobShown());
        EXPECT_TRUE(Label().ends_with(" x")) << Label();
    }
    // The marks add up over the attempts: one from the first refusal and one for each of the three
    // scripted replies.
    EXPECT_NE(Label().find(" ~ x x x"), std::string::npos) << Label();
}

TEST_F(BackdoorAuthenticateTest, ATransportErrorChangesNothing) {
    eng::LogCapture log;
    // The connection is dropped without a reply, so the right password gets neither a grant nor a
    // refusal.
    server.Script("/backdoor/authenticate", DevReply{.drop = true});
    std::string before = Label();
    Check("tamblo");
    EXPECT_FALSE(b->Db().backdoorAllowed);
    // Unlike after a refusal, the knob stays, so the player can try again.
    EXPECT_TRUE(b->IsKnobShown());
    EXPECT_FALSE(b->IsBuilt());
    EXPECT_EQ(Label(), before);
    EXPECT_TRUE(log.Contains("In TzBackdoor.AuthenicateWithTzServer - "));
}

TEST_F(BackdoorAuthenticateTest, AnEmptyEntryEndsTheAttemptWithoutARequest) {
    // No routine starts for an empty entry, so the wait in Check ends at once.
    Check("");
    EXPECT_TRUE(server.Requests("/backdoor/authenticate").empty());
    EXPECT_TRUE(b->IsKnobShown());
}

} // namespace

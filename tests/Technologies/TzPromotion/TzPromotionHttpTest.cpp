// Promotion codes typed on the keyboard stand-in and redeemed at the dev
// server over real HTTP on the loopback: valid, invalid and malformed
// replies, the local already-used test, codes that are not plain, and codes
// typed while another is at the server.
#include "Technologies/TzPromotion/TzPromotion.h"
#include "platform/Log.h"
#include "platform/native/NativeDialog.h"
#include "platform/storage/Prefs.h"
#include "support/TechOnDevServer.h"

namespace {

using Outcome = TzPromotion::Outcome;

bool Same(const Outcome& a, const Outcome& b) {
    return a.promotion_code == b.promotion_code && a.isSuceess == b.isSuceess && a.isUsed == b.isUsed &&
           a.isDifferentSku == b.isDifferentSku && a.isDisableCode == b.isDisableCode && a.isExceed == b.isExceed &&
           a.code_redemption_quantity == b.code_redemption_quantity && a.isExpired == b.isExpired &&
           a.promotion_expiry_date == b.promotion_expiry_date && a.reward_quantity == b.reward_quantity &&
           a.reward_currency == b.reward_currency;
}
std::string Show(const Outcome& o) {
    return o.promotion_code + (o.isSuceess ? " success" : "") + (o.isUsed ? " used" : "") +
           (o.isDifferentSku ? " sku" : "") + (o.isDisableCode ? " disabled" : "") + (o.isExceed ? " exceed" : "") +
           " limit=" + std::to_string(o.code_redemption_quantity) + (o.isExpired ? " expired" : "") + " date=" +
           o.promotion_expiry_date + " reward=" + std::to_string(o.reward_quantity) + o.reward_currency;
}

class TzPromotionHttpTest : public testsupport::TechOnDevServer {
protected:
    void SetUp() override {
        TechOnDevServer::SetUp();
        eng::Settings::Current().Set("tech.enable.TzPromotion", true);
        StartHost();
        promo = TechMgr::Promotion();
        ASSERT_TRUE(promo->IsInit());
        Settle();
        server.Reset();
    }
    // Redeem as the player does: the keyboard opens, the code is typed and entered.
    void Begin(const std::string& typed) {
        promo->Redeem([this](const std::string& code, bool ok, bool used, bool sku, bool disabled, bool exceed,
                             int limit, bool expired, const std::string& date, int quantity,
                             const std::string& currency) {
            outcomes.push_back(Outcome{code, ok, used, sku, disabled, exceed, limit, expired, date, quantity, currency});
        });
        ASSERT_NE(eng::NativeKeyboard::Current(), nullptr);
        Frame([&] {
            if (!typed.empty()) eng::Input::InjectText(typed);
            eng::Input::InjectKey("Return");
        });
        Frame();
    }
    std::optional<Outcome> Type(const std::string& typed) {
        size_t before = outcomes.size();
        Begin(typed);
        FramesUntil([&] { return outcomes.size() > before; });
        if (outcomes.size() == before) return std::nullopt;
        return outcomes.back();
    }
    size_t Sent() const { return server.Requests(TzPromotion::RedeemApi).size(); }

    TzPromotion* promo = nullptr;
    std::vector<Outcome> outcomes;
};

TEST_F(TzPromotionHttpTest, AValidCodeIsRedeemedOnceAndThenKnownLocally) {
    std::optional<Outcome> got = Type("tamblo100");
    ASSERT_TRUE(got);
    EXPECT_TRUE(Same(*got, Outcome{.promotion_code = "TAMBLO100", .isSuceess = true, .reward_quantity = 100}))
        << Show(*got);
    auto sent = server.Requests(TzPromotion::RedeemApi);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (devserver::Pairs{{"sku", "tamblo"}, {"promotion_code", "TAMBLO100"}}));
    EXPECT_EQ(sent[0].Header("api_key"), TzKey::TzServerApiKey());
    EXPECT_EQ(m_prefs->GetInt(TzPromotion::StoreKey("TAMBLO100")), 1);
    EXPECT_TRUE(promo->IsRedeemed("Tamblo100"));

    // Again, in another case: answered at once, nothing sent.
    got = Type("TaMbLo100");
    ASSERT_TRUE(got);
    EXPECT_TRUE(Same(*got, Outcome{.promotion_code = "TAMBLO100", .isUsed = true})) << Show(*got);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(TzPromotionHttpTest, AnInvalidCodeIsRefusedAndNotStored) {
    std::optional<Outcome> got = Type("nope");
    ASSERT_TRUE(got);
    EXPECT_TRUE(Same(*got, Outcome{.promotion_code = "NOPE"})) << Show(*got);
    EXPECT_FALSE(promo->IsRedeemed("NOPE"));
    // No text at all still goes to the server, which refuses it.
    got = Type("");
    ASSERT_TRUE(got);
    EXPECT_TRUE(Same(*got, Outcome{.promotion_code = ""})) << Show(*got);
    EXPECT_EQ(Sent(), 2u);
}

TEST_F(TzPromotionHttpTest, RepliesAreReadFlagByFlagAndMalformedOnesFail) {
    struct Row {
        const char* what;
        devserver::DevReply reply;
        Outcome expected;
        const char* logged;
    } rows[] = {
        {"success without reward members", {.body = R"({"isSuceess": true})"}, {.isSuceess = true}, ""},
        {"success in gems", {.body = R"({"isSuceess": true, "reward_quantity": 5, "reward_currency": "gem"})"},
         {.isSuceess = true, .reward_quantity = 5, .reward_currency = "gem"}, ""},
        {"other product wins over exceeded", {.body = R"({"isDifferentSku": true, "isExceed": true})"},
         {.isDifferentSku = true}, ""},
        {"disabled", {.body = R"({"isSuceess": false, "isDisableCode": true})"}, {.isDisableCode = true}, ""},
        {"exceeded without a limit", {.body = R"({"isExceed": true})"}, {.isExceed = true}, ""},
        {"exceeded at 50", {.body = R"({"isExceed": true, "code_redemption_quantity": 50})"},
         {.isExceed = true, .code_redemption_quantity = 50}, ""},
        {"expired", {.body = R"({"isExpired": true, "promotion_expiry_date": "2026-01-31"})"},
         {.isExpired = true, .promotion_expiry_date = "2026-01-31"}, ""},
        {"no flag", {.body = R"({"unknown": 1})"}, {}, ""},
        {"null members", {.body = R"({"isSuceess": null, "isExceed": true, "code_redemption_quantity": null})"},
         {.isExceed = true}, ""},
        {"a flag of the wrong kind", {.body = R"({"isSuceess": "yes"})"}, {}, "\"isSuceess\" is not a boolean"},
        {"a quantity of the wrong kind", {.body = R"({"isSuceess": true, "reward_quantity": [3]})"},
         {.isSuceess = true}, "\"reward_quantity\" is not a whole number"},
        {"a date of the wrong kind", {.body = R"({"isExpired": true, "promotion_expiry_date": {"d": 1}})"},
         {.isExpired = true}, "\"promotion_expiry_date\" is not a text"},
        {"not JSON", {.body = "<html>busy</html>"}, {}, "[TzPromotion] :: VerifyPromotion - Json Deserialize Fail"},
        {"a JSON array", {.body = R"([{"isSuceess": true}])"}, {}, "Json Deserialize Fail"},
        {"a JSON text", {.body = R"("isSuceess")"}, {}, "Json Deserialize Fail"},
        {"empty body", {.body = ""}, {}, "[TzPromotion] :: VerifyPromotion - no HTTP response"},
        {"server error", {.status = 500, .body = "oops"}, {}, "[TzPromotion] :: VerifyPromotion - HTTP HTTP 500"},
        {"connection dropped", {.drop = true}, {}, "[TzPromotion] :: VerifyPromotion - HTTP "},
    };
    int n = 0;
    for (Row& r : rows) {
        eng::LogCapture log;
        std::string code = "CODE" + std::to_string(n++);
        server.Script(TzPromotion::RedeemApi, r.reply);
        std::optional<Outcome> got = Type(code);
        ASSERT_TRUE(got) << r.what << ": no callback";
        r.expected.promotion_code = code;
        EXPECT_TRUE(Same(*got, r.expected)) << r.what << ": " << Show(*got);
        if (*r.logged) {
            EXPECT_TRUE(log.Contains(r.logged)) << r.what;
        }
        EXPECT_EQ(promo->IsRedeemed(code), r.expected.isSuceess) << r.what;
    }
}

TEST_F(TzPromotionHttpTest, ACodeThatIsNotPlainIsSentAsOneFieldAndStoredUnderItsOwnKey) {
    const std::string typed = "a&promotion_code=x/../GameDb";
    const std::string upper = "A&PROMOTION_CODE=X/../GAMEDB";
    server.Script(TzPromotion::RedeemApi, {.body = R"({"isSuceess": true})"});
    std::vector<std::string> keysBefore = m_prefs->Keys();
    std::optional<Outcome> got = Type(typed);
    ASSERT_TRUE(got && got->isSuceess);
    auto sent = server.Requests(TzPromotion::RedeemApi);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, TzPromotion::RedeemApi);
    EXPECT_EQ(sent[0].form, (devserver::Pairs{{"sku", "tamblo"}, {"promotion_code", upper}}));
    std::vector<std::string> added;
    for (const std::string& k : m_prefs->Keys())
        if (std::find(keysBefore.begin(), keysBefore.end(), k) == keysBefore.end()) added.push_back(k);
    EXPECT_EQ(added, (std::vector<std::string>{"TzPromotion.A%26PROMOTION_CODE%3DX%2F..%2FGAMEDB"}));
    EXPECT_TRUE(promo->IsRedeemed(typed));
}

TEST_F(TzPromotionHttpTest, ACodeTypedWhileAnotherIsAtTheServerWaitsItsTurn) {
    server.Script(TzPromotion::RedeemApi, {.body = R"({"isSuceess": true, "reward_quantity": 7})", .delayMs = 300});
    Begin("first");
    EXPECT_TRUE(promo->IsBusy());
    Begin("tamblo100");
    ASSERT_TRUE(FramesUntil([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(Same(outcomes[0], Outcome{.promotion_code = "FIRST", .isSuceess = true, .reward_quantity = 7}))
        << Show(outcomes[0]);
    EXPECT_TRUE(Same(outcomes[1], Outcome{.promotion_code = "TAMBLO100", .isSuceess = true, .reward_quantity = 100}))
        << Show(outcomes[1]);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_FALSE(promo->IsBusy());
}

TEST_F(TzPromotionHttpTest, SwitchedOffRedeemOnlyLogsItsRefusal) {
    TzKey::EnableTzPromotion = false;
    eng::LogCapture log;
    bool called = false;
    promo->Redeem([&](auto&&...) { called = true; });
    EXPECT_TRUE(log.Contains("[TzPromotion] Redeem :: EnableAllTech or EnableTzPromotion false"));
    EXPECT_EQ(eng::NativeKeyboard::Current(), nullptr);
    Seconds(0.2f);
    EXPECT_FALSE(called);
    EXPECT_EQ(Sent(), 0u);
}

// The debug section's alert for each outcome.
TEST(TzPromotionAlert, EachOutcomeHasItsAlert) {
    const std::string tail = ".\nStay tune to our Facebook Page for new promotion codes!";
    struct Row {
        Outcome o;
        const char* title;
        std::string message;
    } rows[] = {
        {{.isSuceess = true}, "Code Redemption Successful",
         "Your promotion code is redeemed successfully\nWe have added 1 coins for you! Enjoy and share this game!"},
        {{.isSuceess = true, .reward_quantity = 30, .reward_currency = "COIN"}, "Code Redemption Successful",
         "Your promotion code is redeemed successfully\nWe have added 30 coins for you! Enjoy and share this game!"},
        {{.isSuceess = true, .reward_quantity = 2, .reward_currency = "gems"}, "Code Redemption Successful",
         "Your promotion code is redeemed successfully. We have added 2gems for you! Enjoy and share this game!"},
        {{.isExceed = true}, "Code is no longer redeemable",
         "Sorry, this code has exceeded it's redeemable limit of0" + tail},
        {{.isExpired = true, .promotion_expiry_date = "2026-01-31"}, "Code is no longer redeemable",
         "Sorry, this code has expired.\nExpiry Date: 2026-01-31" + tail},
        {{.isUsed = true}, "Code already redeemed", "Sorry, this code is already redeemed" + tail},
        {{.isDifferentSku = true}, "Code is Invalid", "Sorry, the code you entered is invalid. Please check again" + tail},
        {{}, "Code is Invalid", "Sorry, the code you entered is invalid. Please check again" + tail},
    };
    for (const Row& r : rows) {
        auto [title, message] = TzPromotion::AlertFor(r.o);
        EXPECT_EQ(title, r.title) << Show(r.o);
        EXPECT_EQ(message, r.message) << Show(r.o);
    }
}

} // namespace

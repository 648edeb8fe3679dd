/*
 * Redeems promotion codes: Redeem opens the keyboard, the typed code joins a queue, and one
 * routine works through that queue with a server request at a time. Each entry carries its own
 * callback, so answers reach the right caller even when several codes wait. A code the server
 * accepts is marked in the datastore's preferences, and a later try is answered from that mark
 * without a request. Codes are put in upper case on entry, and the queue, the marks and the
 * request all rely on that form.
 */
#include "Technologies/TzPromotion/TzPromotion.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "platform/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

const char* kStayTuned = "Stay tune to our Facebook Page for new promotion codes!";

// The unsigned char parameter matters: toupper is undefined for the negative values that a plain
// char can give for non-ASCII bytes.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The reply's members, each read leniently: a member that is missing or null
// takes its default; one of another kind too, with a warning.
class ReplyReader {
public:
    // Keeps a reference, so the parsed document has to outlive the reader.
    explicit ReplyReader(const nlohmann::json& doc) : m_doc(doc) {}

    bool Flag(const char* name) const {
        const nlohmann::json* v = Find(name);
        if (!v) return false;
        if (v->is_boolean()) return v->get<bool>();
        Wrong(name, "a boolean");
        return false;
    }
    // Accepts a whole number in either notation, 5 or 5.0. 5.5 and 3000000000 give the default
    // with a warning, since one has a fraction and the other does not fit an int.
    int Int(const char* name, int def) const {
        const nlohmann::json* v = Find(name);
        if (!v) return def;
        if (v->is_number()) {
            double d = v->get<double>();
            // The range is tested on the double before the cast, because casting a double that
            // does not fit an int is undefined.
            if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
                return v->is_number_float() ? static_cast<int>(d) : static_cast<int>(v->get<long long>());
        }
        Wrong(name, "a whole number");
        return def;
    }
    std::string Text(const char* name, const std::string& def) const {
        const nlohmann::json* v = Find(name);
        if (!v) return def;
        if (v->is_string()) return v->get<std::string>();
        Wrong(name, "a text");
        return def;
    }

private:
    // Missing and null are treated alike: the caller gets nullptr and uses its default without a
    // warning.
    const nlohmann::json* Find(const char* name) const {
        auto it = m_doc.find(name);
        return it == m_doc.end() || it->is_null() ? nullptr : &*it;
    }
    static void Wrong(const char* name, const char* wanted) {
        eng::Log::Warning(std::string("[TzPromotion] :: VerifyPromotion - \"") + name + "\" is not " + wanted +
                          "; its default is used");
    }
    const nlohmann::json& m_doc;
};

} // namespace

bool TzPromotion::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzPromotion; }

void TzPromotion::Init() {
    m_isInit = true;
    eng::Log::Info("[TzPromotion] Init: codes are redeemed at the SDK server");
}

// Expects the code in upper case already; a different case would give a different key. Encoding
// keeps spaces and symbols the player typed out of the key.
std::string TzPromotion::StoreKey(const std::string& upperCode) {
    return std::string(ClassName) + "." + eng::Web::UrlEncode(upperCode);
}

// Without a datastore the code counts as not redeemed, so it goes on to the server.
bool TzPromotion::IsRedeemed(const std::string& code) const {
    TzDatastore* store = TechMgr::Datastore();
    return store && store->Prefs().GetInt(StoreKey(Upper(code)), 0) != 0;
}

// When the feature is switched off or there is no native helper, it returns without calling the
// callback.
void TzPromotion::Redeem(TzPromotionDel onRedeemComplete) {
    if (!SwitchedOn()) {
        eng::Log::Info("[TzPromotion] Redeem :: EnableAllTech or EnableTzPromotion false");
        return;
    }
    m_callback = onRedeemComplete;
    TzNativeHelper* native = TechMgr::NativeHelper();
    if (!native) return;
    // The callback travels inside the keyboard's own callback, so each typed code stays paired
    // with the caller who asked for it.
    native->OpenKeyboard(
        "", [this, cb = std::move(onRedeemComplete)](const std::string& text) { OnKeyboardDone(text, cb); },
        TzNativeHelper::TouchScreenKeyboardType::Default, true, false, false, false, "");
}

// Adds the code and starts the worker if none is running; a running worker reaches the new entry
// in its own loop.
void TzPromotion::OnKeyboardDone(const std::string& text, TzPromotionDel callback) {
    m_queue.push_back(Entry{.code = Upper(text), .callback = std::move(callback)});
    // The entry being verified stays at the front until its reply is in, so a size above one means
    // that this code has to wait.
    if (m_queue.size() > 1) LogInfo("[TzPromotion] :: a code is at the server; the new one waits its turn");
    if (!IsRoutineRunning("RedeemApi")) StartRoutine("RedeemApi", RedeemQueue());
}

void TzPromotion::Answer(const Entry& e, const Outcome& o) const {
    if (!e.callback) return;
    e.callback(o.promotion_code, o.isSuceess, o.isUsed, o.isDifferentSku, o.isDisableCode, o.isExceed,
               o.code_redemption_quantity, o.isExpired, o.promotion_expiry_date, o.reward_quantity, o.reward_currency);
}

// Takes entries strictly in order. The mark is checked when an entry's turn comes, not when it is
// queued: if the same code was entered twice and the first succeeds, the second is answered as
// used.
eng::Routine TzPromotion::RedeemQueue() {
    while (!m_queue.empty()) {
        // A copy, because pop_front destroys the original before Answer needs its code and
        // callback.
        Entry e = m_queue.front();
        // Carries just the code; it is the answer for a failed request and the base for the
        // already used one.
        Outcome failed{.promotion_code = e.code};
        if (IsRedeemed(e.code)) {
            Outcome used = failed;
            used.isUsed = true;
            m_queue.pop_front();
            Answer(e, used);
            continue;
        }
        std::string url = TzKey::TzServerApiPath + RedeemApi;
        LogInfo("[TzPromotion] :: VerifyPromotion - " + url);
        // The code goes as a form field only; the key in a header, never logged.
        eng::WebRequest req =
            eng::Web::PostForm(url, {{"sku", TzKey::Sku}, {"promotion_code", e.code}}, {{"api_key", TzKey::TzServerApiKey()}});
        co_await req.Wait();
        eng::WebResult r = req.Result();
        // Removed after the wait, so that OnKeyboardDone could see the request as still under way.
        m_queue.pop_front();
        m_callback = nullptr;
        // A failed or empty reply leaves no mark, so the player can enter the same code again.
        if (!r.IsOk()) {
            eng::Log::Warning("[TzPromotion] :: VerifyPromotion - HTTP " + r.error);
            Answer(e, failed);
        } else if (r.body.empty()) {
            eng::Log::Warning("[TzPromotion] :: VerifyPromotion - no HTTP response");
            Answer(e, failed);
        } else {
            LogInfo("[TzPromotion] :: VerifyPromotion - reply " + eng::LogExcerpt(r.body, 300));
            Outcome o = ReadReply(e.code, r.body);
            Answer(e, o);
            TzDatastore* store = TechMgr::Datastore();
            // Nothing suspends between the reply and this write, so the next turn of the loop
            // already finds the mark.
            if (o.isSuceess && store) store->Prefs().SetInt(StoreKey(e.code), 1);
        }
    }
}

// Takes the first flag that is true, in this order, and reads just the members that belong to it.
// A reply with both isSuceess and isExpired set is therefore a success. With no flag set, or text
// that is not a JSON object, the outcome holds the code alone.
TzPromotion::Outcome TzPromotion::ReadReply(const std::string& code, const std::string& reply) {
    Outcome o{.promotion_code = code};
    std::optional<nlohmann::json> doc = eng::ParseOutsideJson(reply, false);
    if (!doc || !doc->is_object()) {
        eng::Log::Error("[TzPromotion] :: VerifyPromotion - Json Deserialize Fail");
        return o;
    }
    ReplyReader in(*doc);
    if (in.Flag("isSuceess")) {
        o.isSuceess = true;
        // A success without details is worth 1 "coin".
        o.reward_quantity = in.Int("reward_quantity", 1);
        o.reward_currency = in.Text("reward_currency", "coin");
    } else if (in.Flag("isDifferentSku")) {
        o.isDifferentSku = true;
    } else if (in.Flag("isDisableCode")) {
        o.isDisableCode = true;
    } else if (in.Flag("isExceed")) {
        o.isExceed = true;
        o.code_redemption_quantity = in.Int("code_redemption_quantity", 0);
    } else if (in.Flag("isExpired")) {
        o.isExpired = true;
        o.promotion_expiry_date = in.Text("promotion_expiry_date", "");
    }
    return o;
}

// Tests the outcome in a fixed order, success first. A different SKU, a disabled code and a failed
// request have no text of their own and end in the last message.
std::pair<std::string, std::string> TzPromotion::AlertFor(const Outcome& o) {
    const std::string q = std::to_string(o.reward_quantity);
    // The currency is compared in upper case, so "coin" and "Coin" both get the coin wording;
    // other currencies are named as the server sent them.
    if (o.isSuceess && Upper(o.reward_currency) == "COIN")
        return {"Code Redemption Successful", "Your promotion code is redeemed successfully\nWe have added " + q +
                                                  " coins for you! Enjoy and share this game!"};
    if (o.isSuceess)
        return {"Code Redemption Successful", "Your promotion code is redeemed successfully. We have added " + q +
                                                  o.reward_currency + " for you! Enjoy and share this game!"};
    if (o.isExceed)
        return {"Code is no longer redeemable", "Sorry, this code has exceeded it's redeemable limit of" +
                                                    std::to_string(o.code_redemption_quantity) + ".\n" + kStayTuned};
    if (o.isExpired)
        return {"Code is no longer redeemable",
                "Sorry, this code has expired.\nExpiry Date: " + o.promotion_expiry_date + ".\n" + kStayTuned};
    if (o.isUsed) return {"Code already redeemed", std::string("Sorry, this code is already redeemed.\n") + kStayTuned};
    return {"Code is Invalid",
            std::string("Sorry, the code you entered is invalid. Please check again.\n") + kStayTuned};
}

// Adds nothing when the feature is off at the time of registration; switching it on later does not
// bring the buttons back by itself.
void TzPromotion::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzPromotion ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("Promotion Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddSpacing();
    b->AddButton("Promotion Code", [this] {
        Redeem([](const std::string& code, bool ok, bool used, bool sku, bool disabled, bool exceed, int limit,
                  bool expired, const std::string& date, int quantity, const std::string& currency) {
            // The callback's values are put back into an Outcome by position, so their order must
            // follow the fields of that struct.
            auto [title, message] = AlertFor(Outcome{code, ok, used, sku, disabled, exceed, limit, expired, date,
                                                     quantity, currency});
            if (TzNativeHelper* native = TechMgr::NativeHelper()) native->ShowAlert(title, message, "OK", nullptr);
        });
    });
    b->AddSpacing();
}

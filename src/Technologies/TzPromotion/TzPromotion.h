#pragma once
// Promotion codes. Redeem opens the on-screen keyboard; the typed code, upper
// cased, is first tested against the codes already redeemed on this device
// (one preferences entry each), then redeemed at the SDK server. The outcome
// reaches the callback of that Redeem call once. The code travels only as a
// form field and is stored under a key of this plugin's own, encoded, so a
// typed text can never name another entry. Codes typed while one is at the
// server wait their turn: none cancels another.
#include "Technologies/BasePlugin.h"
#include "platform/anim/Routine.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>

class TzPromotion final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzPromotion";
    static constexpr const char* RedeemApi = "/promotion/redeem";

    /// promotion_code, isSuceess, isUsed, isDifferentSku, isDisableCode, isExceed,
    /// code_redemption_quantity, isExpired, promotion_expiry_date, reward_quantity, reward_currency.
    using TzPromotionDel =
        std::function<void(const std::string& promotion_code, bool isSuceess, bool isUsed, bool isDifferentSku,
                           bool isDisableCode, bool isExceed, int code_redemption_quantity, bool isExpired,
                           const std::string& promotion_expiry_date, int reward_quantity,
                           const std::string& reward_currency)>;

    /// One outcome, as the callback receives it.
    struct Outcome {
        std::string promotion_code;
        bool isSuceess = false, isUsed = false, isDifferentSku = false, isDisableCode = false, isExceed = false;
        int code_redemption_quantity = 0;
        bool isExpired = false;
        std::string promotion_expiry_date;
        int reward_quantity = 1;
        std::string reward_currency = "coin";
    };

    /// The callback of the latest Redeem.
    TzPromotionDel m_callback;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// Opens the keyboard for one code; the outcome comes later, at most once.
    void Redeem(TzPromotionDel onRedeemComplete);
    /// Whether the code (upper-cased) was redeemed on this device.
    bool IsRedeemed(const std::string& code) const;

    /// The preferences key of a redeemed code: a prefix of ours and the code percent-encoded.
    static std::string StoreKey(const std::string& upperCode);
    /// The outcome of a server reply to `code`; every flag false when it is not a JSON object.
    static Outcome ReadReply(const std::string& code, const std::string& reply);
    /// The alert the debug section shows for an outcome: title and message.
    static std::pair<std::string, std::string> AlertFor(const Outcome& o);
    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }
    /// A code is at the server or waiting for it.
    bool IsBusy() const { return !m_queue.empty(); }

private:
    struct Entry {
        std::string code;
        TzPromotionDel callback;
    };
    void OnKeyboardDone(const std::string& text, TzPromotionDel callback);
    eng::Routine RedeemQueue();
    void Answer(const Entry& e, const Outcome& o) const;

    std::deque<Entry> m_queue;
    bool m_isInit = false;
};

// The promotion-code server's reply: read into an outcome, and the alert the
// player sees made from it. The first line is the code typed, the rest the reply.
#include "FuzzQuiet.h"
#include "Technologies/TzPromotion/TzPromotion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    size_t nl = text.find('\n');
    std::string code = nl == std::string::npos ? std::string() : text.substr(0, std::min<size_t>(nl, 64));
    std::string reply = nl == std::string::npos ? text : text.substr(nl + 1);
    TzPromotion::Outcome o = TzPromotion::ReadReply(code, reply);
    if (o.promotion_code != code) __builtin_trap();
    auto [title, message] = TzPromotion::AlertFor(o);
    if (title.empty()) __builtin_trap();
    (void)TzPromotion::StoreKey(code);
    return 0;
}

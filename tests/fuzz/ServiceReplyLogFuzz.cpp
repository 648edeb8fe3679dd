// The replies that are only logged: the feedback upload's and the telemetry
// upload's. Their lines hold no control byte but line breaks of our own, are
// valid UTF-8 and stay short whatever the server sends. The first byte picks
// the reply and whether it came with an error.
#include "FuzzQuiet.h"
#include "Technologies/TzAnalytics/TzAnalytics.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "platform/text/OutsideText.h"

namespace {

void Check(const std::string& line, size_t cap) {
    if (line.size() > cap || !eng::IsValidUtf8(line)) __builtin_trap();
    for (unsigned char ch : line)
        if ((ch < 0x20 && ch != '\n') || ch == 0x7f) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    eng::WebResult r;
    r.status = 200;
    if (data[0] & 2) {
        r.status = 500;
        r.error = "HTTP 500";
    }
    r.body = fuzz::Text(data + 1, size - 1);
    if (data[0] & 1) {
        (void)TzAnalytics::IsSuccessReply(r);
        Check(TzAnalytics::ReplyLine(r), 256 * 4 + 200);
    } else {
        Check(TzRateUs::FeedbackReplyLine(r), 600);
    }
    return 0;
}

// The settings file: JSON text, then reads of every kind, keys included.
#include "FuzzQuiet.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    eng::Settings s;
    if (!s.LoadText(fuzz::Text(data, size), "fuzz")) return 0;
    for (const char* path : {"server.sdkBase", "keys.sdkApiKey", "web.timeoutMs", "ads.video.fill", "a", "a.b.c"}) {
        (void)s.GetString(path);
        (void)s.GetInt(path);
        (void)s.GetBool(path);
        (void)s.GetFloat(path);
    }
    return 0;
}

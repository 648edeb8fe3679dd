/*
 * Creates a numbered scene object for a request, posts its form from a routine on that object,
 * hands the outcome to the callback and destroys the object. The two public Create overloads fill
 * the form through the private one. Post has to follow, since the object is destroyed at the end
 * of its routine.
 */
#include "Technologies/TzCloudData/Request.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzCloudData/TzCloudData.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/scene/World.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

#include <cstdio>

namespace NTzCloudData {

Request* Request::Create() {
    TzCloudData* plugin = TechMgr::CloudData();
    if (!plugin) return nullptr;
    char name[32];
    // The number is padded, not cut: with idx at 99999 the name is "Request100000", still well
    // inside the 32 bytes.
    std::snprintf(name, sizeof name, "Request%05d", idx + 1);
    ++idx;
    eng::GameObject* go = plugin->gameObject()->world()->CreateObject(name, plugin->gameObject());
    Request* r = go->AddComponent<Request>();
    r->form.clear();
    return r;
}

Request* Request::Create(const std::string& key, const std::string& value) {
    Request* r = Create();
    if (r) r->form = {{"key", key}, {"value", value}};
    return r;
}

Request* Request::Create(const std::string& jsonStr) {
    Request* r = Create();
    if (r) r->form = {{"json_str", jsonStr}};
    return r;
}

void Request::Post(const std::string& api, OnRequestComplete callback) {
    // Stored before the routine starts, because the routine calls the member.
    onRequestComplete = std::move(callback);
    StartRoutine(PostRoutine(api));
}

eng::Routine Request::PostRoutine(std::string api) {
    // The key travels in a header only; the web layer never logs header values.
    eng::WebRequest req = eng::Web::PostForm(TzKey::TzServerApiPath + api, form, {{"api_key", TzKey::TzServerApiKey()}});
    co_await req.Wait();
    const eng::WebResult& r = req.Result();
    // Copies: the callback may start further requests or end this one's world.
    std::string error = r.error, body = r.body;
    std::string name = gameObject()->name;
    if (onRequestComplete) onRequestComplete(error, body);
    if (TzCloudData* plugin = TechMgr::CloudData(); plugin && plugin->LogEnabled())
        eng::Log::Info("[TzCloudData] " + name + ": error:" + error + " text:" + eng::LogExcerpt(body, 200));
    // Last, after the callback and the log line, because the object carries this component and its
    // routine.
    gameObject()->world()->Destroy(gameObject());
}

} // namespace NTzCloudData

#pragma once
// One cloud-data request on a short-lived scene object of its own, a child of
// the plugin's object ("Request00001", "Request00002", ...): it posts its form
// with the SDK server's key header, reports the outcome once and destroys
// itself with its object.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/web/WebCall.h"

#include <functional>
#include <string>

namespace NTzCloudData {

/// The request's error text (empty on success) and the reply body.
using OnRequestComplete = std::function<void(const std::string& error, const std::string& value)>;

class Request final : public eng::Behaviour {
public:
    static constexpr const char* ClassName = "Request";

    /// Requests made since start; never reset.
    static inline int idx = 0;
    /// The URL-encoded form to post, in order.
    eng::WebPairs form;
    OnRequestComplete onRequestComplete;

    /// A request with the form fields "key" and "value"; null when the plugin has no object.
    static Request* Create(const std::string& key, const std::string& value);
    /// A request with the form field "json_str".
    static Request* Create(const std::string& jsonStr);
    /// Posts the form to the SDK server's base + `api`; the callback runs in the frame that handles the reply.
    void Post(const std::string& api, OnRequestComplete onRequestComplete);

private:
    static Request* Create();
    eng::Routine PostRoutine(std::string api);
};

} // namespace NTzCloudData

#pragma once
// A handle to one web request. Copies share the request; the web layer keeps
// its own reference, so dropping every handle lets the request finish unseen.
// Results are filled in only by Web::Poll, on the main thread.
//
//   WebRequest req = Web::PostForm(url, {{"key", "cc_tamblo"}}, {{"api_key", key}});
//   co_await req.Wait();
//   if (req.Result().IsOk()) Use(req.Result().body);
#include "platform/anim/Routine.h"
#include "platform/web/WebResult.h"

#include <functional>
#include <memory>

namespace eng {

struct WebRequestState {
    WebResult result;
    bool done = false;
    std::function<void(const WebResult&)> onDone;

    /// Stores the result and calls onDone once; later calls are ignored.
    void Complete(WebResult r);
};

class WebRequest {
public:
    /// No request: Done, with the error "no request".
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : m_state(std::move(state)) {}

    bool Valid() const { return static_cast<bool>(m_state); }
    bool Done() const { return !m_state || m_state->done; }
    /// The result once Done; an empty result (error "pending") before.
    const WebResult& Result() const;

    /// A routine wait that resumes in the first routine phase after completion.
    WaitAwaiter Wait() const;
    /// Called with the result when the request completes (at once when it
    /// already has). Replaces an earlier callback.
    void OnDone(std::function<void(const WebResult&)> fn) const;
    /// Ends the request now with the error "cancelled"; its reply is dropped.
    void Cancel() const;

private:
    std::shared_ptr<WebRequestState> m_state;
};

} // namespace eng

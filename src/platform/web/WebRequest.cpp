/*
 * Holds the completion step behind each request handle: the first Complete wins, so a reply that
 * arrives after Cancel is ignored. A handle without state counts as done.
 */
#include "platform/web/WebRequest.h"

namespace eng {

void WebRequestState::Complete(WebResult r) {
    if (done) return;
    result = std::move(r);
    done = true;
    // The callback is taken out before it runs, and done is already set, so an OnDone call from
    // inside it runs directly.
    if (auto fn = std::move(onDone)) {
        onDone = nullptr;
        fn(result);
    }
}

const WebResult& WebRequest::Result() const {
    static const WebResult s_none{.error = "no request"};
    static const WebResult s_pending{.error = "pending"};
    if (!m_state) return s_none;
    return m_state->done ? m_state->result : s_pending;
}

WaitAwaiter WebRequest::Wait() const {
    // Built here, outside any co_await, so the shared state may be captured.
    return WaitUntil(std::function<bool()>([s = m_state] { return !s || s->done; }));
}

void WebRequest::OnDone(std::function<void(const WebResult&)> fn) const {
    if (!fn) return;
    if (Done()) {
        fn(Result());
        return;
    }
    m_state->onDone = std::move(fn);
}

void WebRequest::Cancel() const {
    if (m_state) m_state->Complete(WebResult{.error = "cancelled"});
}

} // namespace eng

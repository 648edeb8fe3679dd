#pragma once
// The network behind Web: libcurl's multi interface, driven from Web::Poll on
// the main thread (curl's own resolver thread aside, nothing runs elsewhere).
#include "platform/web/Web.h"

#include <memory>
#include <vector>

namespace eng {

struct CurlLibrary;

class CurlTransport {
public:
    struct Finished {
        std::shared_ptr<WebRequestState> state;
        WebCall call;
        WebResult result;
    };

    struct Transfer;

    /// Loads libcurl on the first transport made.
    CurlTransport();
    ~CurlTransport();
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    /// Adds the transfer; it makes progress only in Poll. When curl refuses to
    /// set it up, the request goes to `failed` with the error.
    void Start(const WebCall& call, std::shared_ptr<WebRequestState> state, const WebLimits& limits,
               std::vector<Finished>& failed);
    /// Runs the transfers and hands back those that ended (cancelled ones are
    /// removed silently).
    std::vector<Finished> Poll();
    /// Completes every transfer in flight as "cancelled" and drops it.
    void CancelAll();
    size_t Count() const { return m_transfers.size(); }

private:
    void Remove(Transfer& t);

    const CurlLibrary* m_curl = nullptr;  ///< null when libcurl cannot be loaded: every request fails
    void* m_multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

} // namespace eng

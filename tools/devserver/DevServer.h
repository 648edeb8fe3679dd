#pragma once
// The local stand-in of the SDK server, the analytics server and the geo-IP
// service, for development runs and tests. Serves HTTP on its own threads;
// every method may be called from any thread.
//
//   DevServer server;
//   server.Start();                                  // 127.0.0.1, a free port
//   settings.Set("server.sdkBase", server.BaseUrl());
//   server.Script("/config", {.status = 500});       // the next /config fails
//
// "GET /dev/received" answers the JSON list of the requests received so far
// (secrets masked), for a person or a process test to read.
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"
#include "devserver/DevRoutes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Listens on host:port (0 = any free port) and serves until Stop. False
    /// when the address cannot be bound or the server already runs.
    bool Start(int port = 0, const std::string& host = "127.0.0.1");
    /// Stops listening; waits for replies in progress (delays are cut short).
    void Stop();
    bool Running() const;
    /// The bound port; 0 when not running.
    int Port() const;
    /// "http://host:port", the base address to put in the settings.
    std::string BaseUrl() const;

    /// Every request received since the start or the last Reset, oldest first.
    std::vector<DevRequest> Requests() const;
    /// Those of one path.
    std::vector<DevRequest> Requests(std::string_view path) const;

    /// Answers the path with `reply` instead of its default route: once per
    /// Script call, in order, or for good when `reply.sticky`.
    void Script(const std::string& path, DevReply reply);
    /// Forgets scripts, recorded requests and stored cloud data.
    void Reset();
    /// The state the default answers keep (lock its mutex to change it).
    DevStore& Store();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace devserver

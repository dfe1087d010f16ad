#pragma once
#include "engine/net/WebRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace stage {

// The game's web transfers, all on the main thread: Get starts a request, Poll (once per frame,
// from the frame loop) advances every running one without ever waiting on the network. Only
// addresses that Url::IsAllowedServerAddress accepts are fetched; certificates are checked.
class WebClient {
public:
    WebClient();
    // Running requests end as failures ("the web client was closed").
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET. Never null: a refused address, or a client that could not start its
    // transfer library, gives a request that is already done and failed, and nothing is sent.
    std::shared_ptr<WebRequest> Get(const std::string& address, const WebRequest::Options& options = {});
    // Sends `body` with this media type (reports to a collector); the answer reads like a GET's.
    std::shared_ptr<WebRequest> Post(const std::string& address, std::string body, std::string contentType,
                                     WebRequest::Options options = {});

    // Advances all transfers by what the network has ready, and finishes those that ended.
    void Poll();

    // Requests started and not yet done.
    std::size_t ActiveCount() const { return _active.size(); }
    // False when the transfer library failed to start; every Get then fails.
    bool IsAvailable() const { return _multi != nullptr; }

private:
    friend class WebRequest;

    bool Configure(WebRequest& request, const std::string& address);
    void Finished(WebRequest& request, int result);
    bool FollowRedirect(WebRequest& request);
    void Release(WebRequest& request);

    void* _multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> _active;
};

}  // namespace stage

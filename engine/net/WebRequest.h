#pragma once
#include "engine/core/AsyncOperation.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class WebClient;

// One GET (or a small POST) into memory, advanced by its WebClient's Poll once per frame on the main thread.
// Routines `co_await` it; once IsDone, read Succeeded, Status, Body and Error. A request that
// is dropped keeps running until it ends; Dispose stops it at once and frees the body.
class WebRequest : public AsyncOperation {
public:
    struct Options {
        // The whole request, redirects included, must end within this time.
        double timeoutSeconds = 30;
        // A longer answer is cut off and fails (also when announced by its length).
        std::uint64_t maxBodyBytes = 64ull * 1024 * 1024;
        // Redirects followed before the request fails.
        int maxRedirects = 5;
        // Set by WebClient::Post: the body sent and its media type. Posts follow no redirects.
        bool post = false;
        std::string postBody;
        std::string contentType;
    };

    // Why a request failed, for callers that react differently (the text says it for people).
    enum class Failure {
        NONE,
        REFUSED_ADDRESS,     // not https and not on this machine; nothing was sent
        UNAVAILABLE,         // the transfer library could not start
        CANNOT_CONNECT,      // no such host, or nobody answering
        TIMED_OUT,
        CONNECTION_LOST,     // closed before the whole answer came (nothing, or a part)
        HTTP_STATUS,         // an answer outside 2xx
        TOO_LARGE,
        REFUSED_REDIRECT,    // a redirect without a target or to an address we may not use
        TOO_MANY_REDIRECTS,
        DISPOSED,
        CLIENT_CLOSED,
        OTHER,               // certificates, protocol faults and the like: see Error()
    };

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const override { return _done; }
    // Bytes received over the announced length while running (0 when the server announces
    // none); 1 once done, whatever the outcome.
    float Progress() const override;

    // Done with a 2xx answer and the whole body.
    bool Succeeded() const { return _done && _succeeded; }
    // The last HTTP status received; 0 when no answer came.
    long Status() const { return _status; }
    // The answer's bytes (also the body of an error answer); empty after Dispose.
    const std::vector<std::uint8_t>& Body() const { return _body; }
    std::string BodyText() const { return std::string(_body.begin(), _body.end()); }
    // Hands the answer's bytes over without a copy; the body is empty afterwards. Once done only.
    std::vector<std::uint8_t> TakeBody() { return _done ? std::move(_body) : std::vector<std::uint8_t>(); }
    // Why the request failed, in plain words; empty on success.
    const std::string& Error() const { return _error; }
    Failure GetFailure() const { return _failure; }
    // The address asked for, and the one the answer finally came from (after redirects).
    const std::string& Address() const { return _address; }
    const std::string& FinalAddress() const { return _finalAddress; }
    std::uint64_t BytesReceived() const { return _received; }

    // Stops a running transfer (the request then reads as a failure) and frees the body.
    void Dispose();

private:
    friend class WebClient;

    WebRequest(std::string address, const Options& options);
    void Fail(Failure failure, std::string error);
    void Complete();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    // Set up by the client
    std::string _address;
    Options _options;
    std::chrono::steady_clock::time_point _deadline;

    // Transfer state, owned by the client while running
    WebClient* _client = nullptr;
    void* _easy = nullptr;
    void* _headers = nullptr;  // request headers of a post
    std::string _finalAddress;
    int _redirects = 0;
    std::int64_t _expected = -1;
    bool _discardBody = false;
    bool _tooLarge = false;
    char _curlError[256] = {};

    // Outcome
    bool _done = false;
    bool _succeeded = false;
    long _status = 0;
    std::uint64_t _received = 0;
    std::vector<std::uint8_t> _body;
    std::string _error;
    Failure _failure = Failure::NONE;
};

}  // namespace stage

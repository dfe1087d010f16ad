#include "engine/net/WebRequest.h"

#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>

namespace stage {

static_assert(CURL_ERROR_SIZE <= 256, "the error buffer in WebRequest.h is too small");

WebRequest::WebRequest(std::string address, const Options& options)
    : _address(std::move(address)), _options(options), _finalAddress(_address) {}

WebRequest::~WebRequest() {
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
}

float WebRequest::Progress() const {
    if (_done) return 1.0f;
    if (_expected <= 0) return 0.0f;
    return std::clamp(float(double(_received) / double(_expected)), 0.0f, 1.0f);
}

void WebRequest::Dispose() {
    if (_client) {
        _client->Release(*this);
        Fail(Failure::DISPOSED, "The request was disposed");
    }
    _body.clear();
    _body.shrink_to_fit();
}

void WebRequest::Fail(Failure failure, std::string error) {
    _done = true;
    _succeeded = false;
    _failure = failure;
    _error = std::move(error);
}

void WebRequest::Complete() {
    _done = true;
    _succeeded = true;
    _failure = Failure::NONE;
    _error.clear();
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    CURL* easy = static_cast<CURL*>(request._easy);
    if (request._received == 0 && !request._discardBody) {
        // The first bytes of an answer: its status and announced length are known by now.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) {
            // A redirect's own body is of no use; the next hop brings the answer.
            request._discardBody = true;
        } else {
            curl_off_t length = -1;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            request._expected = length;
            // One buffer for the whole answer instead of copies as it grows.
            if (length > 0 && std::uint64_t(length) <= request._options.maxBodyBytes) request._body.reserve(std::size_t(length));
        }
    }
    if (request._discardBody) return bytes;
    if (request._received + bytes > request._options.maxBodyBytes) {
        request._tooLarge = true;
        return 0;  // Aborts the transfer.
    }
    request._body.insert(request._body.end(), data, data + bytes);
    request._received += bytes;
    return bytes;
}

}  // namespace stage

/*
 * Runs web requests on libcurl's multi interface, so many can advance in one thread without
 * blocking. Get checks the address, fixes a deadline for all hops and has Configure fill an easy
 * handle and add it to the multi handle. Poll drives the transfers and hands each ended one to
 * Finished, which completes it, fails it or lets FollowRedirect start the next hop on the same
 * easy handle. libcurl holds raw pointers to the request, so _active must keep it alive until
 * Release has given the handle back; only then is the outcome set.
 */
#include "engine/net/WebClient.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace stage {

namespace {

using Clock = std::chrono::steady_clock;

// The result is kept, so a failed start is not tried again and later clients see the same failure.
bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// Rounds down to whole milliseconds and never goes below 0. Get caps the deadline at a day,
// 86,400,000 ms, which fits even a 32-bit long.
long RemainingMilliseconds(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return long(std::max<long long>(left, 0));
}

std::string TimedOut(const WebRequest::Options& options) {
    char text[64];
    std::snprintf(text, sizeof text, "Timed out after %g s", options.timeoutSeconds);
    return text;
}

// An abort from OnBody reaches libcurl as a write error and would come out as OTHER here, so
// Finished tests _tooLarge before calling this.
WebRequest::Failure Classify(CURLcode code) {
    using Failure = WebRequest::Failure;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return Failure::TIMED_OUT;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return Failure::CANNOT_CONNECT;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return Failure::CONNECTION_LOST;
        case CURLE_FILESIZE_EXCEEDED: return Failure::TOO_LARGE;
        default: return Failure::OTHER;
    }
}

// The detail is added only when the general text does not already contain it, so the same words
// are not logged twice.
std::string Describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail && detail[0] && text.find(detail) == std::string::npos) text += ": " + std::string(detail);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

WebClient::WebClient() {
    if (!GlobalInit()) {
        Log::Write("WEB", "The transfer library did not start; web requests will fail");
        return;
    }
    _multi = curl_multi_init();
    if (!_multi) Log::Write("WEB", "The transfer library did not start; web requests will fail");
}

// Callers may hold requests longer than the client lives. Release clears their _client and handle,
// so a later Dispose or destructor does not reach back into this object, and every easy handle is
// gone before the multi handle is cleaned up.
WebClient::~WebClient() {
    for (const auto& request : _active) {
        Release(*request);
        request->Fail(WebRequest::Failure::CLIENT_CLOSED, "The web client was closed");
    }
    _active.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

std::shared_ptr<WebRequest> WebClient::Post(const std::string& address, std::string body, std::string contentType,
                                            WebRequest::Options options) {
    options.post = true;
    options.postBody = std::move(body);
    options.contentType = std::move(contentType);
    // With no redirects allowed, a 3xx answer that names a target ends as TOO_MANY_REDIRECTS, and
    // the body is never sent to a second address.
    options.maxRedirects = 0;
    return Get(address, options);
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& address, const WebRequest::Options& options) {
    // The constructor is private and open to this class as a friend, which std::make_shared could
    // not use.
    std::shared_ptr<WebRequest> request(new WebRequest(address, options));
    if (!Url::IsAllowedServerAddress(address)) {
        request->Fail(WebRequest::Failure::REFUSED_ADDRESS,
                      "Refused address: only https, or http on this machine, may be fetched");
        Log::Write("WEB", "Refused to fetch " + address);
        return request;
    }
    if (!_multi) {
        request->Fail(WebRequest::Failure::UNAVAILABLE, "Web requests are unavailable");
        return request;
    }
    // Within a day, so the deadline arithmetic cannot overflow; NaN counts as no time at all.
    const double seconds = std::isnan(options.timeoutSeconds) ? 0.0 : std::clamp(options.timeoutSeconds, 0.0, 86400.0);
    request->_deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail(WebRequest::Failure::UNAVAILABLE, "Web requests are unavailable");
        Log::Write("WEB", "Cannot start a transfer for " + address);
        return request;
    }
    request->_easy = easy;
    request->_client = this;
    // Parse cannot come back empty here, since IsAllowedServerAddress has already parsed the same
    // text.
    if (!Configure(*request, Url::Parse(address)->Text())) {
        Release(*request);
        // A timeout of 0, or one below a millisecond such as 0.0005 s, makes Configure give up
        // before sending, and that should read as TIMED_OUT rather than UNAVAILABLE.
        const bool late = RemainingMilliseconds(request->_deadline) <= 0;
        request->Fail(late ? WebRequest::Failure::TIMED_OUT : WebRequest::Failure::UNAVAILABLE,
                      late ? TimedOut(options) : "Cannot start the transfer");
        Log::Write("WEB", std::string(options.post ? "POST " : "GET ") + address + " failed: " + request->Error());
        return request;
    }
    _active.push_back(request);
    return request;
}

bool WebClient::Configure(WebRequest& request, const std::string& address) {
    CURL* easy = static_cast<CURL*>(request._easy);
    // Each hop gets only what is left: with 30 s in all and a redirect after 12 s, the next hop
    // has about 18,000 ms. Zero must stop here because libcurl takes a timeout of 0 as no limit.
    const long timeout = RemainingMilliseconds(request._deadline);
    if (timeout <= 0) return false;
    const std::optional<Url> url = Url::Parse(address);
    // Each step runs only while ok holds, so the first failure skips the later options and url is
    // not dereferenced when empty.
    bool ok = url.has_value();
    ok = ok && curl_easy_setopt(easy, CURLOPT_URL, address.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Redirects are followed here, one hop at a time, so each target is checked first.
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "hog/0.1") == CURLE_OK;
    // curl_off_t is signed, so a limit above INT64_MAX is capped before the cast. libcurl can
    // refuse an announced length early, and OnBody counts the bytes that really arrive.
    const curl_off_t maxBody = curl_off_t(std::min<std::uint64_t>(request._options.maxBodyBytes, INT64_MAX));
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request._curlError) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, &request) == CURLE_OK;
    // The local content server is never reached through a proxy; others follow the system's.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOPROXY, url->IsLoopback() ? "*" : nullptr) == CURLE_OK;
    if (request._options.post) {
        const std::string header = "Content-Type: " + request._options.contentType;
        curl_slist* headers = curl_slist_append(nullptr, header.c_str());
        // Stored before any check, so Release frees the list even when a later option fails.
        // libcurl does not copy it, so it must last as long as the transfer.
        request._headers = headers;
        ok = ok && headers;
        // The size must be set before the body: libcurl then copies exactly that many bytes, where
        // it would otherwise stop at the first zero byte.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request._options.postBody.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request._options.postBody.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    }
    request._finalAddress = address;
    // Cleared for each hop, so text from an earlier one cannot end up in this one's error.
    request._curlError[0] = '\0';
    return ok && curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) == CURLM_OK;
}

void WebClient::Poll() {
    if (!_multi) return;
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi, &running);
    // A failed step is only logged; transfers that have already ended are still collected below.
    if (code != CURLM_OK) Log::Write("WEB", std::string("Transfer step failed: ") + curl_multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The result is read out before the call because Finished removes the handle from the
        // multi handle, which makes the message invalid.
        if (request) Finished(*request, message->data.result);
    }
    // Drop the finished ones; the game holds its own references.
    std::erase_if(_active, [](const std::shared_ptr<WebRequest>& r) { return r->_done; });
}

void WebClient::Finished(WebRequest& request, int result) {
    using Failure = WebRequest::Failure;
    CURL* easy = static_cast<CURL*>(request._easy);
    const CURLcode code = CURLcode(result);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request._status = status;
    Failure failure = Failure::NONE;
    std::string error;
    if (request._tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        failure = Failure::TOO_LARGE;
        error = "The answer is larger than " + std::to_string(request._options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        failure = Classify(code);
        error = failure == Failure::TIMED_OUT ? TimedOut(request._options) : Describe(code, request._curlError);
    } else if (status >= 300 && status < 400) {
        // True means the request is running again on the same handle, so it must be neither
        // released nor marked done. On false, the reason waits in the request's own fields.
        if (FollowRedirect(request)) return;
        failure = request._failure;
        error = request._error;
    } else if (status < 200 || status >= 300) {
        failure = Failure::HTTP_STATUS;
        error = "HTTP status " + std::to_string(status);
    }
    Release(request);
    if (failure == Failure::NONE) {
        request.Complete();
    } else {
        request.Fail(failure, error);
        Log::Write("WEB", std::string(request._options.post ? "POST " : "GET ") + request._finalAddress + " failed: " + error);
    }
}

bool WebClient::FollowRedirect(WebRequest& request) {
    using Failure = WebRequest::Failure;
    CURL* easy = static_cast<CURL*>(request._easy);
    char* location = nullptr;
    // libcurl has already resolved a relative target against the current address, so this is a
    // full address. The string belongs to the easy handle, hence the copy below.
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) {
        request._failure = Failure::REFUSED_REDIRECT;
        request._error = "Redirect without a target (HTTP status " + std::to_string(request._status) + ")";
        return false;
    }
    const std::string target = location;
    // With a limit of 5, five redirects are followed and the sixth fails.
    if (request._redirects >= request._options.maxRedirects) {
        request._failure = Failure::TOO_MANY_REDIRECTS;
        request._error = "Too many redirects";
        return false;
    }
    const std::optional<Url> from = Url::Parse(request._finalAddress);
    const std::optional<Url> to = Url::Parse(target);
    // Leaving https for http elsewhere is refused here, like any address we may not fetch; and a
    // server elsewhere has no business sending the game to a service on this machine.
    if (!to || !Url::IsAllowedServerAddress(target) || (from && !from->IsLoopback() && to->IsLoopback())) {
        request._failure = Failure::REFUSED_REDIRECT;
        request._error = "Refused redirect to " + target;
        return false;
    }
    // A handle still in the multi handle cannot be added again, and Configure adds it, so it has
    // to come out first.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    ++request._redirects;
    // The next hop starts from a clean count: _received at 0 makes OnBody read the new status and
    // length, and a _discardBody left true would throw the real answer away.
    request._body.clear();
    request._received = 0;
    request._expected = -1;
    request._discardBody = false;
    if (!Configure(request, to->Text())) {
        const bool late = RemainingMilliseconds(request._deadline) <= 0;
        request._failure = late ? Failure::TIMED_OUT : Failure::OTHER;
        request._error = late ? TimedOut(request._options) : "Cannot follow the redirect to " + target;
        return false;
    }
    return true;
}

// May be called twice or on a half-configured request, since each pointer is cleared once freed.
// The handle leaves the multi handle before its cleanup, and the header list goes last because the
// handle refers to it.
void WebClient::Release(WebRequest& request) {
    if (request._easy) {
        CURL* easy = static_cast<CURL*>(request._easy);
        if (_multi) curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        curl_easy_cleanup(easy);
        request._easy = nullptr;
    }
    if (request._headers) {
        curl_slist_free_all(static_cast<curl_slist*>(request._headers));
        request._headers = nullptr;
    }
    // A disposed request leaves the active list at the next Poll, once marked done.
    if (request._client == this) request._client = nullptr;
}

}  // namespace stage

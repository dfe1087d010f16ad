/*
 * Splits address text with libcurl's URL parser and decides which servers may be contacted. Parse
 * rejects risky characters, lets libcurl take the text apart, then copies the parts into a Url, so
 * no libcurl memory outlives the call. IsAllowedServerAddress builds on Parse and, for plain http,
 * on the loopback test, which works on the host text alone and never asks a name server.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>

namespace stage {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// One part of a parsed address, or empty when the part is absent.
std::string GetPart(CURLU* handle, CURLUPart part, unsigned int flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

// Unlike GetPart, this tells a part that is present but empty from one that is absent.
bool HasPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    const bool present = curl_url_get(handle, part, &value, 0) == CURLUE_OK && value;
    curl_free(value);
    return present;
}

// Strict dotted decimal: four parts of 1 to 3 digits, no leading zeros, each at most 255.
bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    std::size_t pos = 0;
    while (pos <= host.size()) {
        const std::size_t dot = std::min(host.find('.', pos), host.size());
        const std::string_view part = host.substr(pos, dot - pos);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        pos = dot + 1;
    }
    return parts == 4 && first == 127;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    // The address must not carry characters the parser would silently drop or rewrite.
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return std::nullopt;
    const std::string copy(text);
    // The flag admits schemes libcurl cannot transfer, so refusing them is left to
    // IsAllowedServerAddress. No flag supplies a missing scheme, so "example.com/a" fails here.
    if (curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    Url url;
    url._scheme = Lower(GetPart(handle.get(), CURLUPART_SCHEME));
    url._host = Lower(GetPart(handle.get(), CURLUPART_HOST));
    if (url._scheme.empty() || url._host.empty()) return std::nullopt;
    if (url._host.size() >= 2 && url._host.front() == '[' && url._host.back() == ']') {
        std::string bare(url._host.begin() + 1, url._host.end() - 1);
        url._host.swap(bare);
    }
    // A scheme without a known default port gives an empty string, and _port stays 0.
    const std::string port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!port.empty()) {
        std::from_chars(port.data(), port.data() + port.size(), url._port);
    }
    url._path = GetPart(handle.get(), CURLUPART_PATH);
    if (url._path.empty()) url._path.push_back('/');
    url._query = GetPart(handle.get(), CURLUPART_QUERY);
    url._hasUserInfo = HasPart(handle.get(), CURLUPART_USER) || HasPart(handle.get(), CURLUPART_PASSWORD);
    url._text = GetPart(handle.get(), CURLUPART_URL);
    return url;
}

bool Url::IsLoopbackHost(std::string_view host) {
    const std::string name = Lower(host);
    if (name == "localhost") return true;
    if (IsLoopbackIpv4(name)) return true;
    std::string_view bare = name;
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    if (bare.find(':') == std::string_view::npos) return false;
    const std::string address(bare);
    in6_addr parsed{};
    if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
    return std::memcmp(&parsed, &in6addr_loopback, sizeof parsed) == 0;
}

bool Url::IsAllowedServerAddress(std::string_view text) {
    const std::optional<Url> url = Parse(text);
    if (!url || url->HasUserInfo()) return false;
    if (url->IsHttps()) return true;
    return url->Scheme() == "http" && url->IsLoopback();
}

}  // namespace stage

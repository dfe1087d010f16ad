#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// A web address taken apart with the same parser the transfer library uses to connect, so the
// host we check is the host we reach. Guards which servers the game may talk to: content and
// probe servers must be https, except on this machine (the local content server and tests).
class Url {
public:
    // Nothing when the text is not an absolute address with a scheme and a host.
    static std::optional<Url> Parse(std::string_view text);

    // "localhost", an IPv4 address in 127.0.0.0/8 (dotted decimal) or the IPv6 loopback "::1"
    // (with or without brackets). Case-insensitive; anything unusual counts as not loopback.
    static bool IsLoopbackHost(std::string_view host);

    // True for https addresses, and for http or https on a loopback host. Addresses carrying
    // a user name or password are refused: no credential belongs in a server address.
    static bool IsAllowedServerAddress(std::string_view text);

    // Lower-case scheme ("https").
    const std::string& Scheme() const { return _scheme; }
    // Lower-case host; IPv6 addresses without their brackets ("::1").
    const std::string& Host() const { return _host; }
    // The explicit port, else the scheme's default (443 for https, 80 for http).
    int Port() const { return _port; }
    // The path, "/" at least; the query (without "?") apart.
    const std::string& Path() const { return _path; }
    const std::string& Query() const { return _query; }
    bool HasUserInfo() const { return _hasUserInfo; }
    bool IsHttps() const { return _scheme == "https"; }
    bool IsLoopback() const { return IsLoopbackHost(_host); }
    // The address written back in normal form; this is what a transfer is sent to.
    const std::string& Text() const { return _text; }

private:
    std::string _scheme;
    std::string _host;
    int _port = 0;
    std::string _path;
    std::string _query;
    bool _hasUserInfo = false;
    std::string _text;
};

}  // namespace stage

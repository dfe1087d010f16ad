/*
 * Serves automation commands over a loopback TCP socket, one client at a time. Listen opens the
 * socket; after that the caller alternates NextLine, which accepts, reads and checks, with Reply,
 * which writes to whichever client is connected. Received bytes go through the inherited Feed, and
 * TakeLine gives them back line by line. A line reaches the caller only once the connection's
 * token line has been accepted, and CloseClient clears that state so the next connection has to
 * send its own.
 */
#include "engine/automation/AutomationServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace stage {

AutomationServer::~AutomationServer() {
    CloseClient();
    if (_listener >= 0) ::close(_listener);
}

// The token and the port are checked before a socket is opened, and the members change only at the
// end, so a failed call leaves an earlier listener and its port as they were.
bool AutomationServer::Listen(int port) {
    if (_token.size() < MIN_TOKEN_LENGTH) {
        Log::Write("AUTOMATION", "the automation token must have at least " + std::to_string(MIN_TOKEN_LENGTH) +
                                     " characters");
        return false;
    }
    if (port < 0 || port > 65535) {
        Log::Write("AUTOMATION", "automation port out of range: " + std::to_string(port));
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::Write("AUTOMATION", std::string("cannot open a socket: ") + std::strerror(errno));
        return false;
    }
    // Lets a restarted run bind the port again while connections of the previous run still linger
    // in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        Log::Write("AUTOMATION", "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // With port 0 the system picks the port during bind, so the real number has to be read back
    // from the socket.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (_listener >= 0) ::close(_listener);
    _listener = fd;
    _port = ntohs(address.sin_port);
    return true;
}

std::optional<AutomationChannel::Line> AutomationServer::NextLine(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A negative timeout means waiting without limit; the deadline is then computed but not
    // consulted.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (true) {
        // Lines already received are handled before any waiting. An accepted token line is
        // answered here and not returned, so the loop goes straight on to the line after it.
        while (auto line = TakeLine()) {
            if (LooksLikeHttp(line->text)) {
                RefuseClient("a web request was sent to the automation port; nothing it sent is run");
                // Leaves only the inner loop: the refused client is gone, and the wait below turns
                // to the listener for the next one.
                break;
            }
            if (_clientTrusted) return line;
            if (!IsTokenLine(line->text)) {
                Reply(R"({"ok":false,"error":"the first line must be {\"token\":\"...\"} with this run's token"})");
                RefuseClient("a connection without the automation token was closed");
                break;
            }
            _clientTrusted = true;
            Reply(R"({"ok":true})");
        }
        // A client that finished sending has had every line answered: make room for the next.
        if (_clientEnded) CloseClient();
        if (_listener < 0) return std::nullopt;
        int wait = -1;
        if (timeoutMs >= 0) {
            // The remaining time is worked out anew on each pass, so several wake-ups share one
            // timeout: with 100 ms asked and 30 ms spent, poll gets 70.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? int(left) : 0;
        }
        // While a client is served, later ones wait in the listen queue.
        pollfd p{_client >= 0 ? _client : _listener, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno != EINTR) return std::nullopt;
        // Zero is a timeout and a negative value here is an interrupted poll; both go round again
        // unless the deadline has passed.
        if (ready <= 0) {
            if (timeoutMs >= 0 && Clock::now() >= deadline) return std::nullopt;
        } else {
            if (_client < 0) {
                // A failed accept leaves -1, which reads as no client, so the next pass polls the
                // listener again.
                _client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            } else {
                char buffer[65536];
                const ssize_t n = ::recv(_client, buffer, sizeof buffer, 0);
                if (n > 0) {
                    Feed(buffer, size_t(n));
                } else if (n == 0) {
                    // Sending is done; its last lines are still answered on this connection.
                    _clientEnded = true;
                    // The next pass takes what is left in the queue before _clientEnded closes the
                    // connection.
                    FeedEnd();
                } else if (errno != EINTR && errno != EAGAIN) {
                    CloseClient();
                }
            }
        }
    }
}

void AutomationServer::Reply(std::string_view answer) {
    if (_client < 0) return;
    std::string line(answer);
    line.push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        // send may take only part of the line, so the loop continues from what was accepted.
        // MSG_NOSIGNAL turns a vanished client into an error return; without it SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(_client, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            CloseClient();
            return;
        }
        done += size_t(n);
    }
}

// CloseClient drops only an unfinished line, so DropAll is needed as well: whole lines still
// queued would otherwise be taken as the next client's.
void AutomationServer::RefuseClient(const std::string& why) {
    Log::Write("AUTOMATION", why);
    CloseClient();
    DropAll();
}

bool AutomationServer::IsTokenLine(const std::string& line) const {
    // With exceptions switched off, malformed text gives a discarded value, which fails the
    // is_object test.
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("token") || !parsed["token"].is_string()) {
        return false;
    }
    const std::string& given = parsed["token"].get_ref<const std::string&>();
    // Also guards the loop below, where an empty token would mean a remainder by zero.
    if (_token.empty()) return false;
    // Compared in full whatever the first difference, so timing tells nothing of the token.
    unsigned difference = given.size() == _token.size() ? 0u : 1u;
    // The remainder keeps the index inside the token when the given text is longer; the length
    // difference is already recorded, so such a text fails even if it repeats the token.
    for (size_t i = 0; i < given.size(); ++i) difference |= unsigned(given[i] ^ _token[i % _token.size()]);
    return difference == 0;
}

std::string AutomationServer::NewToken() {
    std::random_device source;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = source();
        // Takes the low four bits of each byte, so one word gives four digits: 0x12345678 gives 8,
        // 6, 4, 2. Eight words make the 32 digits.
        for (int shift = 0; shift < 32; shift += 8) token.push_back(DIGITS[(word >> shift) & 0xf]);
    }
    return token;
}

// A JSON object line passes as not HTTP: its opening brace is neither an upper-case letter nor a
// header name character, so both tests fail on it.
bool AutomationServer::LooksLikeHttp(std::string_view line) {
    // "METHOD target HTTP/x"
    const size_t firstSpace = line.find(' ');
    if (firstSpace != std::string_view::npos && firstSpace > 0) {
        const std::string_view method = line.substr(0, firstSpace);
        const bool upper = std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        const size_t version = line.rfind(" HTTP/");
        // The version must come after a target: "POST / HTTP/1.1" has its first space at 4 and "
        // HTTP/" at 6, while in "GET HTTP/1.1" both are at 3.
        if (upper && version != std::string_view::npos && version > firstSpace) return true;
    }
    // "Name: value": a header name is made of token characters.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto isTokenChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    const std::string_view name = line.substr(0, colon);
    return std::all_of(name.begin(), name.end(), isTokenChar);
}

void AutomationServer::CloseClient() {
    if (_client >= 0) ::close(_client);
    _client = -1;
    _clientEnded = false;
    _clientTrusted = false;
    // A line cut short by a broken connection is not a command.
    DropPartial();
}

}  // namespace stage

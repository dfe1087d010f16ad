#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/automation/AutomationChannel.h"

namespace stage {

// Automation over TCP on 127.0.0.1 only: one client at a time sends command lines and reads the
// answers; when it disconnects the next waiting client is taken. Everything runs on the main
// thread with bounded waits, so a window run keeps drawing between commands.
//
// Any web page the player opens can send to a loopback port, so a connection must first prove
// it was told this run's token: its first line is {"token":"..."} (answered {"ok":true}), and a
// wrong one is answered with an error and closed. A connection that sends anything looking like
// HTTP (a request line or a header) is closed at once and nothing it sent is run.
class AutomationServer : public AutomationChannel {
public:
    // Fewest characters of a token given on the command line.
    static constexpr size_t MIN_TOKEN_LENGTH = 16;

    explicit AutomationServer(std::string token) : _token(std::move(token)) {}
    ~AutomationServer() override;
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False (with a diagnostic) when the port
    // cannot be taken or the token is shorter than MIN_TOKEN_LENGTH.
    bool Listen(int port);
    // The port listened on (the chosen one when asked for 0); 0 before Listen.
    int Port() const { return _port; }
    bool HasClient() const { return _client >= 0; }

    std::optional<Line> NextLine(int timeoutMs) override;
    // Goes to the client that is connected now; dropped when none is.
    void Reply(std::string_view answer) override;
    bool IsFinished() const override { return false; }

    // A fresh random token of 32 hexadecimal digits.
    static std::string NewToken();
    // A request line ("POST / HTTP/1.1") or a header line ("Host: 127.0.0.1").
    static bool LooksLikeHttp(std::string_view line);

private:
    void CloseClient();
    // Closes the client and forgets whatever it sent.
    void RefuseClient(const std::string& why);
    // True when the line is the client's correct token line.
    bool IsTokenLine(const std::string& line) const;

    int _listener = -1;
    int _client = -1;
    bool _clientEnded = false;  // the client shut its sending side
    bool _clientTrusted = false;  // the client sent the token
    std::string _token;
    int _port = 0;
};

}  // namespace stage

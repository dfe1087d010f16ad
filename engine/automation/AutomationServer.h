#pragma once
#include <optional>
#include <string>

#include "engine/automation/AutomationChannel.h"

namespace stage {

// Automation over TCP on 127.0.0.1 only: one client at a time sends command lines and reads the
// answers; when it disconnects the next waiting client is taken. Everything runs on the main
// thread with bounded waits, so a window run keeps drawing between commands.
class AutomationServer : public AutomationChannel {
public:
    AutomationServer() = default;
    ~AutomationServer() override;
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False (with a diagnostic) when the port
    // cannot be taken.
    bool Listen(int port);
    // The port listened on (the chosen one when asked for 0); 0 before Listen.
    int Port() const { return _port; }
    bool HasClient() const { return _client >= 0; }

    std::optional<Line> NextLine(int timeoutMs) override;
    // Goes to the client that is connected now; dropped when none is.
    void Reply(std::string_view answer) override;
    bool IsFinished() const override { return false; }

private:
    void CloseClient();

    int _listener = -1;
    int _client = -1;
    bool _clientEnded = false;  // the client shut its sending side
    int _port = 0;
};

}  // namespace stage

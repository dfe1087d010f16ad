#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/AutomationChannel.h"

namespace stage {

// Commands read from a file or standard input, answers written to standard output (or any
// other descriptor). Reads never block longer than asked, so a window run keeps drawing while
// the script waits for its input.
class AutomationStream : public AutomationChannel {
public:
    // "-" reads standard input; anything else is a file path. Null (with a diagnostic) when the
    // file cannot be opened.
    static std::unique_ptr<AutomationStream> Open(const std::string& source);
    // Reads `inFd` and answers on `outFd`; the stream closes `inFd` when it owns it.
    AutomationStream(int inFd, int outFd, bool ownsInput);
    ~AutomationStream() override;
    AutomationStream(const AutomationStream&) = delete;
    AutomationStream& operator=(const AutomationStream&) = delete;

    std::optional<Line> NextLine(int timeoutMs) override;
    void Reply(std::string_view answer) override;
    bool IsFinished() const override;

private:
    enum class Read { DATA, NOTHING, END };
    // Reads what is there, waiting up to timeoutMs for something.
    Read ReadSome(int timeoutMs);

    int _in = -1;
    int _out = -1;
    bool _ownsInput = false;
    bool _ended = false;
};

}  // namespace stage

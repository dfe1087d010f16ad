/*
 * Reads automation commands from a descriptor and writes answers to another. NextLine first hands
 * out lines already queued, then lets ReadSome poll and read once per pass, feeding the inherited
 * line queue until a line is complete, the time is up or the input ends. Once _ended is set
 * nothing more is read, and the remaining queued lines are still given out.
 */
#include "engine/automation/AutomationStream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace stage {

std::unique_ptr<AutomationStream> AutomationStream::Open(const std::string& source) {
    // Standard input belongs to the process, so the stream is told not to close it.
    if (source == "-") return std::make_unique<AutomationStream>(STDIN_FILENO, STDOUT_FILENO, false);
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Write("AUTOMATION", "cannot open the script " + source + ": " + std::strerror(errno));
        return nullptr;
    }
    // A folder opens for reading but never gives a line: the run would wait for ever.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        Log::Write("AUTOMATION", "cannot open the script " + source + ": it is a folder");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<AutomationStream>(fd, STDOUT_FILENO, true);
}

AutomationStream::AutomationStream(int inFd, int outFd, bool ownsInput)
    : _in(inFd), _out(outFd), _ownsInput(ownsInput) {}

AutomationStream::~AutomationStream() {
    if (_ownsInput && _in >= 0) ::close(_in);
}

std::optional<AutomationChannel::Line> AutomationStream::NextLine(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // As a negative timeout waits without limit, the deadline matters only from zero upwards.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (true) {
        if (auto line = TakeLine()) return line;
        if (_ended) return std::nullopt;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? int(left) : 0;
        }
        switch (ReadSome(wait)) {
        // The deadline is not checked after data, so even a timeout of 0 goes on through input
        // that is already waiting until a line is complete.
        case Read::DATA: break;  // whatever else has arrived is read before giving up
        case Read::NOTHING:
            if (timeoutMs >= 0 && Clock::now() >= deadline) return std::nullopt;
            break;
        case Read::END:
            _ended = true;
            // The loop runs once more after this, so a line released by the end of input is
            // returned before the empty result.
            FeedEnd();
            break;
        }
    }
}

// Interrupted calls count as NOTHING and are tried again by NextLine; other errors count as END,
// so a broken input finishes the stream instead of being polled again and again.
AutomationStream::Read AutomationStream::ReadSome(int timeoutMs) {
    pollfd p{_in, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? Read::NOTHING : Read::END;
    if (ready == 0) return Read::NOTHING;
    char buffer[65536];
    const ssize_t n = ::read(_in, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN ? Read::NOTHING : Read::END;
    if (n == 0) return Read::END;
    Feed(buffer, size_t(n));
    return Read::DATA;
}

void AutomationStream::Reply(std::string_view answer) {
    std::string line(answer);
    line.push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        // A pipe may accept only part of the line; the rest is sent from where the last write
        // stopped.
        const ssize_t n = ::write(_out, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Write("AUTOMATION", std::string("cannot write an answer: ") + std::strerror(errno));
            return;
        }
        done += size_t(n);
    }
}

// The end of input alone is not enough: queued lines still have to be taken by NextLine.
bool AutomationStream::IsFinished() const { return _ended && !HasLines(); }

}  // namespace stage

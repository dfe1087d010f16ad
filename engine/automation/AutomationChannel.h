#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// Where automation commands come from and where the answers go: one command per line in, one
// answer per line out. Subclasses read bytes (a file, standard input, a socket) and feed them
// here; blank lines are skipped, and a line longer than MAX_LINE is dropped and handed on
// marked too long, so its answer can still be an error in its place.
class AutomationChannel {
public:
    static constexpr size_t MAX_LINE = 1 << 20;

    struct Line {
        std::string text;
        bool tooLong = false;
    };

    virtual ~AutomationChannel() = default;

    // The next complete line, waiting up to `timeoutMs` (-1: until one comes or the channel
    // ends; 0: only what has arrived). Nothing on time-out or at the end.
    virtual std::optional<Line> NextLine(int timeoutMs) = 0;
    // Sends one answer line (the newline is added).
    virtual void Reply(std::string_view answer) = 0;
    // No more lines will ever come (end of file). A server never finishes.
    virtual bool IsFinished() const = 0;

protected:
    // Appends received bytes; every complete line becomes available to TakeLine.
    void Feed(const char* data, size_t size);
    // The remaining partial line as a last line (end of file without a final newline).
    void FeedEnd();
    // Forgets a partial line (its sender went away).
    void DropPartial();
    // Forgets every line not yet taken, and the partial one.
    void DropAll();
    std::optional<Line> TakeLine();
    bool HasLines() const { return !_lines.empty(); }

private:
    void Finish(std::string text, bool tooLong);

    std::string _partial;
    bool _overflowing = false;  // dropping the rest of a line that grew past MAX_LINE
    std::deque<Line> _lines;
};

}  // namespace stage

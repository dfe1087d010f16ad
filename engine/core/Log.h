#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// Diagnostic log: one line per message, "TAG: text", to stderr and to a file in the data folder.
// Tags are short upper-case words naming the subsystem ("CONTENT", "ROUTINE", ...).
class Log {
public:
    static void Write(std::string_view tag, std::string_view text);

    // Also appends every line to this file (the data folder's log). Empty path closes it.
    static void SetFile(const std::string& path);

    // Sends lines to a callback instead of stderr while it is set (tests and the in-game console).
    using Sink = std::function<void(std::string_view tag, std::string_view text)>;
    static void SetSink(Sink sink);
};

// Collects every log line written while it lives and keeps them off stderr; tests use it to
// check that a diagnostic was written and to keep expected errors out of the output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    // True when some captured line has this tag and contains the text.
    bool Contains(std::string_view tag, std::string_view text = {}) const;

private:
    std::vector<std::string> _lines;
};

}  // namespace stage

/*
 * Cuts a byte stream into lines, whatever the size of the pieces it arrives in. Feed gathers bytes
 * in _partial until a newline, Finish filters and queues the line, and TakeLine hands lines out
 * oldest first. FeedEnd is for the end of the stream, when the last line may lack its newline.
 */
#include "engine/automation/AutomationChannel.h"

#include <algorithm>

namespace stage {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

void AutomationChannel::Feed(const char* data, size_t size) {
    const std::string_view bytes(data, size);
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t newline = bytes.find('\n', start);
        const std::string_view piece = bytes.substr(start, newline == std::string_view::npos ? newline : newline - start);
        if (!_overflowing) {
            // Tested before appending, so _partial never holds more than MAX_LINE bytes; the rest
            // of an overlong line is skipped up to its newline.
            if (_partial.size() + piece.size() > MAX_LINE) {
                _overflowing = true;
                _partial.clear();
            } else {
                _partial.append(piece);
            }
        }
        if (newline == std::string_view::npos) break;
        Finish(std::move(_partial), _overflowing);
        _partial.clear();
        _overflowing = false;
        start = newline + 1;
    }
}

void AutomationChannel::FeedEnd() {
    if (!_partial.empty() || _overflowing) Finish(std::move(_partial), _overflowing);
    _partial.clear();
    _overflowing = false;
}

void AutomationChannel::DropPartial() {
    _partial.clear();
    _overflowing = false;
}

void AutomationChannel::DropAll() {
    DropPartial();
    _lines.clear();
}

void AutomationChannel::Finish(std::string text, bool tooLong) {
    // A line that is too long arrives here with its text dropped, so without the flag test it
    // would be lost as blank.
    if (!tooLong && IsBlank(text)) return;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    _lines.push_back({tooLong ? std::string() : std::move(text), tooLong});
}

std::optional<AutomationChannel::Line> AutomationChannel::TakeLine() {
    if (_lines.empty()) return std::nullopt;
    Line line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

}  // namespace stage

#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// One problem in a content file: the file, the JSON pointer of the offending value
// ("/children/2/components/0/speed") and the reason.
struct ContentError {
    std::string file;
    std::string pointer;
    std::string reason;

    // "file: /pointer: reason"
    std::string ToString() const;
};

// What loading one content file found. Errors make the file count as missing; warnings (a
// referenced asset that is absent) leave the field empty and let the load go on. The content
// check treats both as failures.
class ContentReport {
public:
    void Error(std::string file, std::string pointer, std::string reason);
    void Warning(std::string file, std::string pointer, std::string reason);

    bool HasErrors() const { return !_errors.empty(); }
    const std::vector<ContentError>& Errors() const { return _errors; }
    const std::vector<ContentError>& Warnings() const { return _warnings; }
    // True when some error has this pointer and its reason contains the text.
    bool HasError(std::string_view pointer, std::string_view reasonPart = {}) const;

    // Writes every error and warning to the log under "CONTENT".
    void Log() const;
    void Append(const ContentReport& other);

private:
    std::vector<ContentError> _errors;
    std::vector<ContentError> _warnings;
};

}  // namespace stage

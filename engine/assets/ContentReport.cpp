/*
 * Collects errors and warnings in two separate lists, in the order they are reported, and turns
 * them into log lines.
 */
#include "engine/assets/ContentReport.h"

#include "engine/core/Log.h"

namespace stage {

std::string ContentError::ToString() const {
    // An empty pointer means the whole document and is printed as "/".
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + reason;
}

void ContentReport::Error(std::string file, std::string pointer, std::string reason) {
    _errors.push_back({std::move(file), std::move(pointer), std::move(reason)});
}

void ContentReport::Warning(std::string file, std::string pointer, std::string reason) {
    _warnings.push_back({std::move(file), std::move(pointer), std::move(reason)});
}

bool ContentReport::HasError(std::string_view pointer, std::string_view reasonPart) const {
    for (const ContentError& e : _errors) {
        // The pointer must match exactly, the reason only in part; the default empty reasonPart is
        // found in every reason, so then the pointer alone decides.
        if (e.pointer == pointer && e.reason.find(reasonPart) != std::string::npos) return true;
    }
    return false;
}

void ContentReport::Log() const {
    for (const ContentError& e : _errors) Log::Write("CONTENT", e.ToString());
    for (const ContentError& e : _warnings) Log::Write("CONTENT", "warning: " + e.ToString());
}

void ContentReport::Append(const ContentReport& other) {
    _errors.insert(_errors.end(), other._errors.begin(), other._errors.end());
    _warnings.insert(_warnings.end(), other._warnings.begin(), other._warnings.end());
}

}  // namespace stage

#pragma once
#include <string>

namespace stage::testing {

// The repository's root folder, for fixtures kept under tests/data.
inline std::string SourceDir() { return HOG_SOURCE_DIR; }
inline std::string TestData(const std::string& relative) { return SourceDir() + "/tests/data/" + relative; }

}  // namespace stage::testing

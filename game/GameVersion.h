#pragma once

namespace hog {

// The game's version as players and bug reports see it.
const char* GameVersion();

}  // namespace hog

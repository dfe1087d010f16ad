#pragma once

namespace hog {

// The game's version as players and bug reports see it.
const char* GameVersion();

// The application identifier every stored key starts with. It is built in, so no settings file,
// missing or mistaken, can move a player's save to other keys.
const char* ApplicationIdentifier();

}  // namespace hog

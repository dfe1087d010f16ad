/*
 * Returns the version and application identifier as strings built into the program.
 */
#include "game/GameVersion.h"

namespace hog {

const char* GameVersion() { return "0.1.0"; }

const char* ApplicationIdentifier() { return "com.inkwell.hiddencases"; }

}  // namespace hog

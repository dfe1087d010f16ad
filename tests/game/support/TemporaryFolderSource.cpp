// The game tests use the shared temporary-folder helper; its source is compiled into this
// program too, since the game tests' build takes only the files under tests/game.
#include "support/TemporaryFolder.cpp"

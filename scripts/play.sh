#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, and opens the game window.
# Extra arguments go to the game (for example --headless --frames 120 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target hog
exec ./build/hog "$@"

#!/usr/bin/env bash
# Installs what is missing, builds everything (engine, game, tools, content, tests, benchmarks)
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset default
cmake --build --preset default
ctest --preset default -j "$(nproc)"

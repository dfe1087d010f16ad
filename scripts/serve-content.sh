#!/usr/bin/env bash
# Builds the downloadable chapter files and starts the local content server on 127.0.0.1.
#   scripts/serve-content.sh [--port N] [--delay-ms N] [--fail-every N] [--quiet]
# The game's content base address is then http://127.0.0.1:<port>/downloadable_files_v1/
# (port 8765 unless given; --port 0 takes a free one and prints it).
# Environment: HOG_BUILD_DIR (default build) picks the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${HOG_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ] && [ ! -f "$BUILD_DIR/Makefile" ]; then
  if [ "$BUILD_DIR" = "build" ]; then cmake --preset default; else cmake -S . -B "$BUILD_DIR" -G Ninja; fi
fi
cmake --build "$BUILD_DIR" --target serve hog_server_files
args=("$@")
has_port=0
for a in "${args[@]}"; do [ "$a" = "--port" ] && has_port=1; done
[ "$has_port" = 1 ] || args+=(--port 8765)
exec "$BUILD_DIR/tools/serve" --root "$BUILD_DIR/server" "${args[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, starts the local content server on
# 127.0.0.1 (later chapters download from it) and opens the game window. Extra arguments go to
# the game, for example: --headless --frames 120 --screenshot shot.png
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target hog serve hog_server_files

PORT="${HOG_CONTENT_PORT:-8765}"
./build/tools/serve --root build/server --port "$PORT" --quiet &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true' EXIT
./build/hog --content-server "http://127.0.0.1:${PORT}/downloadable_files_v1/" "$@"

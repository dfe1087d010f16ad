#!/usr/bin/env bash
# Installs every Debian package the game, its tests, benchmarks and content pipeline need.
# Safe to run again: apt-get skips what is already there. Touches no network but Debian's archive.
set -euo pipefail

PACKAGES=(
  # Toolchain
  build-essential cmake ninja-build pkg-config git python3
  # Engine libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsqlite3-dev libcurl4-openssl-dev libminizip-dev zlib1g-dev libpng-dev
  libutf8proc-dev nlohmann-json3-dev libvorbis-dev libzstd-dev
  # Purchase receipts: Ed25519 signatures through OpenSSL's crypto library
  libssl-dev
  # The store side's receipt tool (tools/receipts) signs with the openssl command
  openssl
  # Tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # The web server the download tests run against, as production serves the chapters
  nginx
  # Content pipeline: SVG rasterizing, blurred copies, fonts and their subsets, voices, sounds
  librsvg2-bin imagemagick fonts-noto-core fonts-noto-cjk fonttools espeak-ng sox zstd
  # Fuzzing the readers of downloaded files (clang with its libFuzzer and sanitizer runtimes)
  clang libclang-rt-dev
  # sox's OGG Vorbis writer (sox alone may come with only the ALSA format module)
  libsox-fmt-base
  # Screenshots of the real window
  xvfb xauth
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: every package is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

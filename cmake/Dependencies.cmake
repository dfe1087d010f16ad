# Every library the engine and the game link, found once. The Debian packages that provide
# them are listed in scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# Purchase receipts are signed and verified with Ed25519 from OpenSSL's crypto library.
find_package(OpenSSL REQUIRED)

add_library(hog_deps_engine INTERFACE)
target_link_libraries(hog_deps_engine INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE PkgConfig::SQLITE3 PkgConfig::CURL
  PkgConfig::MINIZIP PkgConfig::UTF8PROC PkgConfig::PNG PkgConfig::VORBISFILE PkgConfig::ZSTD ZLIB::ZLIB OpenSSL::Crypto Threads::Threads)
# The JSON library is header-only and heavy: include it in .cpp files only, never in headers.
target_link_libraries(hog_deps_engine INTERFACE nlohmann_json::nlohmann_json)

if(HOG_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HOG_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

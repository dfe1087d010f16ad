// Desktop launcher of the game: reads the launcher's own options and hands over to Launcher.
#include <cstdio>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/Launcher.h"
#include "game/GameVersion.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = hog::LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "hog: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::puts(hog::LaunchOptions::Usage());
        return 0;
    }
    if (options->version) {
        std::printf("%s %s\n", hog::Launcher::TITLE, hog::GameVersion());
        return 0;
    }
    return hog::Launcher(*options, argv[0]).Run();
}

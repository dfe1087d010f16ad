// Desktop launcher of the game: reads the launcher's own options, opens the window (or runs
// headless) and drives the frame loop until the player quits.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameVersion.h"

namespace {

struct LaunchOptions {
    bool headless = false;
    long frames = -1;  // run this many frames, then quit; -1 runs until the window closes
    int width = 1280;
    int height = 720;
};

bool ParseOptions(int argc, char** argv, LaunchOptions& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames") {
            const char* v = next();
            if (!v) return false;
            out.frames = std::strtol(v, nullptr, 10);
        } else if (arg == "--window") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &out.width, &out.height) != 2 || out.width <= 0 || out.height <= 0)
                return false;
        } else if (arg == "--help") {
            std::puts("hog [--headless] [--frames N] [--window WxH] [--version]");
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("Hidden Cases %s\n", hog::GameVersion());
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option: %s (see --help)\n", argv[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        stage::Log::Write("APP", std::string("cannot start video: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Hidden Cases", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        stage::Log::Write("APP", std::string("cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }

    bool quit = false;
    stage::FrameLoop::AddHook(stage::FramePhase::PLATFORM_EVENTS, [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
        }
    });
    stage::FrameLoop::AddHook(stage::FramePhase::RENDER, [&] {
        SDL_SetRenderDrawColor(renderer, 24, 20, 32, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    });

    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; !quit && (options.frames < 0 || frame < options.frames); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = options.headless ? 1.0f / 60 : float(now - last) / float(SDL_GetPerformanceFrequency());
        last = now;
        stage::FrameLoop::Step(dt);
    }
    stage::World::BroadcastApplicationQuit();
    stage::World::Clear();

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

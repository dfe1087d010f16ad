#include "engine/platform/StopSignals.h"

#include <SDL_hints.h>

#include <csignal>

namespace stage {

namespace {

volatile std::sig_atomic_t sSignal = 0;
bool sInstalled = false;

extern "C" void OnStopSignal(int number) { sSignal = number; }

void SetHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for the next command returns at once to look at the flag.
    action.sa_flags = 0;
    sigaction(number, &action, nullptr);
}

}  // namespace

void StopSignals::Install() {
    // SDL would otherwise put its own handlers in at start-up, over ours.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sInstalled) return;
    sInstalled = true;
    SetHandler(SIGTERM, OnStopSignal);
    SetHandler(SIGINT, OnStopSignal);
}

void StopSignals::Uninstall() {
    if (!sInstalled) return;
    sInstalled = false;
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGINT, SIG_DFL);
}

bool StopSignals::Received() { return sSignal != 0; }

int StopSignals::Signal() { return int(sSignal); }

void StopSignals::Reset() { sSignal = 0; }

}  // namespace stage

/*
 * Stores the choice first and hands it to SDL only while video is initialised, so one made before
 * start-up waits for a later Apply.
 */
#include "engine/platform/ScreenSleep.h"

#include <SDL.h>

namespace stage {

void ScreenSleep::SetNeverSleep(bool neverSleep) {
    sNeverSleep = neverSleep;
    Apply();
}

void ScreenSleep::Apply() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (sNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool ScreenSleep::IsScreenSaverAllowed() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

}  // namespace stage

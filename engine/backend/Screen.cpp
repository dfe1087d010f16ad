/*
 * Stores the drawable size, so SetSize(0, 720) gives 1 by 720.
 */
#include "engine/backend/Screen.h"

namespace stage {

void Screen::SetSize(int width, int height) {
    sWidth = width < 1 ? 1 : width;
    sHeight = height < 1 ? 1 : height;
}

}  // namespace stage

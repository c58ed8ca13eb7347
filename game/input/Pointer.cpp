// Pointer: normalisation by the screen size.
#include "game/input/Pointer.h"

#include "platform/core/Screen.h"

float Pointer::GetX(float pixels) {
    return pixels / static_cast<float>(platform::Screen::width);
}

float Pointer::GetY(float pixels) {
    return pixels / static_cast<float>(platform::Screen::height);
}

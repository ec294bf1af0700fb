// sprite: numbered pictures kept in off-screen surfaces of the display.
//
// A sprite is a surface in the screen's pixel format with its size and, while
// the display may be taken away, a copy of its pixels on the heap. Sprites
// live in the screen library's sprite registry and belong to the open screen:
// closing it releases them all. Depends on: screen (the registry),
// platform/display.h.
#pragma once

#include <cstdint>

namespace platform {
struct Surface;
}

struct SpriteRecord {
    platform::Surface* surface;  // first: the registry takes a zero here as an empty number
    int16_t width;
    int16_t height;
    // A ProgramHeap block while the pixels are saved: the row length in bytes
    // as a 32-bit value, then `height` rows of exactly that length.
    uint8_t* backup;
};

// Releases the sprite's surface and its pixel backup and empties the number;
// nothing for a number that holds no sprite.
void ReleaseSprite(intptr_t number);

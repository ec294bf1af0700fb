// sprite_internal: the routines the sprite files share inside the screen
// library; tests reach them here. Depends on: sprite.h, platform/display/display.h.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

#include "runtime/screen/sprite.h"  // SpriteRecord

namespace platform {
struct Surface;
}

// Fills the record (size given, no surface, no backup) and makes its surface
// in the screen's format. A source of `sourceDepth` bits that the screen
// cannot show is refused: an 8-bit screen takes only 8-bit sources, deeper
// screens only sources of 16 bits or more; 0 means the screen's own depth.
// The surface, or null.
platform::Surface* CreateSpriteSurface(SpriteRecord* sprite, int32_t width, int32_t height,
                                       int32_t sourceDepth);

// The most bytes a loaded picture's sprite may take at the screen's depth:
// a picture that declares more is refused before anything is made for it.
// The program keeps the surfaces' own cap (platform::kMaxSurfaceBytes); the
// fuzz targets set a small one, so that the loader's real path runs under it.
void SetSpriteLoadLimit(size_t bytes);

// The screen's pixel value for a colour; 0 on screens without direct colour.
uint32_t RgbToScreenPixel(uint32_t red, uint32_t green, uint32_t blue);

// Makes sure the blending work surface exists at the screen's size; true if
// it does.
bool EnsureWorkSurface();

// Where a sprite of width x height lands at x, y on the screen: the part of
// it that is copied (source rectangle) and the screen position of that part.
// False when nothing of it is on the screen.
struct SpriteClip {
    int32_t sourceLeft;
    int32_t sourceTop;
    int32_t sourceRight;
    int32_t sourceBottom;
    int32_t x;
    int32_t y;
};
bool ClipSprite(int32_t width, int32_t height, int32_t x, int32_t y, SpriteClip* clip);

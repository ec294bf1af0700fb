/// \file
/// sprite: numbered pictures kept in off-screen surfaces of the display, drawn
/// onto the back buffer and tested for pixel-exact collisions.
///
/// A sprite is a surface in the screen's pixel format with its size and, while
/// the display may be taken away, a copy of its pixels on the heap. Pictures
/// are converted to the screen's format once, when they are loaded, so that
/// drawing is a plain keyed copy. Every sprite's transparent colour is the
/// pixel value 0. Sprites live in the screen library's sprite registry and
/// belong to the open screen: closing it releases them all. Depends on: screen
/// (the registry, the back buffer), imagedecoder (pictures other than BMP),
/// platform/display/display.h.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

#include "runtime/imagedecoder/imagedecoder.h"  // kUnknownImageLength

namespace platform {
struct Surface;
}
struct DrawingOutput;
struct SolidMask;

/// A sprite as the screen library keeps it.
struct SpriteRecord {
    platform::Surface* surface;  ///< first: the registry takes a zero here as an empty number
    int16_t width;               ///< in pixels
    int16_t height;              ///< in pixels
    /// A ProgramHeap block while the pixels are saved: the row length in bytes
    /// as a 32-bit value, then `height` rows of exactly that length.
    uint8_t* backup;
    /// A ProgramHeap block once the sprite was tested for collision: which of
    /// its pixels are solid, one bit each; made again when its pixels change.
    SolidMask* mask;
};

// ---- The sprite store ----

/// Makes the sprite `number` from the BMP or decodable picture at `picture`,
/// `length` bytes long (a caller that does not know the length leaves it out:
/// well-formed pictures still load). The surface handle, or for AutoNumber the
/// new sprite's number; 0 on failure, with the number left empty (except when
/// the surface exists but cannot be locked: then the sprite stays, its pixels
/// unset).
intptr_t LoadSpriteFromMemory(intptr_t number, const void* picture,
                              size_t length = kUnknownImageLength);
/// A sprite of the screen's format filled with the transparent value 0; the
/// surface handle (or the number for AutoNumber), 0 on failure.
intptr_t CreateBlankSprite(intptr_t number, int32_t width, int32_t height);
/// Releases the sprite's surface and its pixel backup and empties the number;
/// nothing for a number that holds no sprite.
void ReleaseSprite(intptr_t number);
/// The sprite's width in pixels; 0 for a number that holds no sprite.
int32_t GetSpriteWidth(intptr_t number);
/// The sprite's height in pixels; 0 for a number that holds no sprite.
int32_t GetSpriteHeight(intptr_t number);
/// The sprites' drawing output aimed at this sprite, for the drawing library;
/// null while a drawing on a sprite is in progress, for an unknown number, or
/// when the surface cannot be had. One record serves every sprite.
DrawingOutput* GetSpriteOutput(intptr_t number);

// ---- Drawing on the back buffer ----

/// Copies the sprite with its top-left corner at x, y, leaving out its pixels
/// of value 0; clipped to the screen. Nothing while a full screen lacks the
/// focus.
void DrawSpriteTransparent(intptr_t number, int32_t x, int32_t y);
/// Blends the sprite into the back buffer, weighed by `intensity` (1 to 255,
/// clamped) against what is there; -1 mixes half and half. Pixels of value 0
/// are left out. 16 and 32-bit screens only.
void DrawSpriteBlended(intptr_t number, int32_t x, int32_t y, int32_t intensity);
/// Fills the whole back buffer with the colour (red in the low byte).
void FillScreen(uint32_t colour);

// ---- Collision ----

/// 1 when the two sprites, imagined at these top-left positions, have a
/// position where both pixels are solid (not the transparent colour); 0
/// otherwise, and for an unknown number. The two numbers may be the same.
int32_t CheckSpritePixelCollision(intptr_t sprite1, int32_t x1, int32_t y1, intptr_t sprite2,
                                  int32_t x2, int32_t y2);

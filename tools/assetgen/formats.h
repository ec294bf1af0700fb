// Encoders for the three file formats the game carries: RIFF WAVE (16-bit mono
// PCM at 22050 Hz), 8-bit Windows BMP with a 256-entry palette, and PNG with an
// exact, caller-given chunk sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

using Bytes = std::vector<uint8_t>;

inline constexpr int kSampleRate = 22050;

Bytes EncodeWav(const std::vector<int16_t>& samples);

// Palette index 0 is black, the transparent colour; the other colours follow in
// the order in which they first appear, top row first. Empty result if the
// picture has more than 256 colours.
Bytes EncodeBmp8(const Image& image);

enum class PngColour { kPalette, kRgb };

// chunks names every chunk in file order, from "IHDR" to "IEND". Besides the
// ones the pixels need (IHDR, PLTE for a palette, IDAT, IEND) it may hold
// "sRGB", "gAMA" and "cHRM", which get the standard sRGB values. Empty result
// if the list cannot be honoured.
Bytes EncodePng(const Image& image, PngColour colour, const std::vector<std::string>& chunks);

}  // namespace assetgen

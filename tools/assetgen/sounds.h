// The game's three sound effects as 16-bit mono samples at 22050 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// A short laser shot with a quick echo.
std::vector<int16_t> SynthShot(size_t samples);
// The ship's crash: a long, rumbling explosion.
std::vector<int16_t> SynthCrash(size_t samples);
// A rock hit: a stony thud with a brief crumble.
std::vector<int16_t> SynthHit(size_t samples);

}  // namespace assetgen

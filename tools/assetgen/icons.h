// The program's desktop icon, drawn from the game's own art at the sizes of
// the icon theme. Not part of the catalogue: the game does not load it.
#pragma once

#include <vector>

#include "catalogue.h"  // Asset

namespace assetgen {

// Square RGB pictures of 16, 32, 48, 64, 128 and 256 pixels, named
// rockhail-SIZE.png.
std::vector<Asset> BuildIcons();

}  // namespace assetgen

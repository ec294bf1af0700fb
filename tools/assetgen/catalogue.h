// The 27 assets in the order in which the program stores them.
#pragma once

#include <string>
#include <vector>

#include "formats.h"
#include "image.h"

namespace assetgen {

struct Asset {
    std::string fileName;
    Bytes bytes;
    Image picture;  // the pixels of a picture; empty for a sound
};

// Draws, synthesises and encodes every asset. An asset whose encoding failed
// has no bytes.
std::vector<Asset> BuildCatalogue();

}  // namespace assetgen

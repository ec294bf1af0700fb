// embedded_assets: the game's pictures and sounds, built into the program.
//
// The 27 files lie in one block of read-only data, in catalogue order, each
// starting right where the previous one ends; kEmbeddedAssets says where each
// one begins and how long it is. Each is a complete file, byte for byte as
// committed under assets/ (RIFF WAVE, 8-bit BMP or PNG), so a loader can take
// it by its first byte. The files are made by tools/assetgen; the block is
// generated from them at build time. Depends on nothing.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t

struct EmbeddedAsset {
    const uint8_t* data;  // first byte of the file inside the block
    size_t size;          // the file's length in bytes
    const char* name;     // its file name under assets/
};

inline constexpr size_t kEmbeddedAssetCount = 27;

// Catalogue positions (0-based) of the assets, and what the game loads them as.
enum EmbeddedAssetIndex : int {
    kAssetShotSound = 0,        // sound 0: fire
    kAssetCrashSound = 1,       // sound 1: ship hit by a rock, skull taken
    kAssetHitSound = 2,         // sound 2: rock hit or destroyed
    kAssetShip = 3,             // sprite 0
    kAssetFirstRock = 4,        // sprites 2 to 11, ten rock frames
    kAssetFirstExplosion = 14,  // sprites 12 to 15, four explosion frames
    kAssetFifty = 18,           // sprite 16, the "50" popup
    kAssetClock = 19,           // sprite 17
    kAssetSkull = 20,           // sprite 18
    kAssetStopSign = 21,        // sprite 19
    kAssetLogo = 22,            // sprite 99
    kAssetFirstSplash = 23,     // sprites 100 to 103, four splash frames
};

extern const EmbeddedAsset kEmbeddedAssets[kEmbeddedAssetCount];
extern const uint8_t kEmbeddedAssetBlock[];
extern const size_t kEmbeddedAssetBlockSize;

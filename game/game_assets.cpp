#include "game/game_assets.h"

#include <cstdint>

#include "assets/embedded_assets.h"
#include "game/game_state.h"
#include "runtime/screen/sprite.h"  // LoadSpriteFromMemory
#include "runtime/sound/sound.h"    // CreateSoundFromMemory

namespace {

void LoadSprite(intptr_t number, int asset) {
    const EmbeddedAsset& file = kEmbeddedAssets[asset];
    LoadSpriteFromMemory(number, file.data, file.size);
}

// `count` sprites from `first` on, from consecutive assets.
void LoadSprites(intptr_t first, int firstAsset, int count) {
    for (int i = 0; i < count; ++i) LoadSprite(first + i, firstAsset + i);
}

}  // namespace

void LoadGameSounds() {
    const int assets[] = {kAssetShotSound, kAssetCrashSound, kAssetHitSound};
    const intptr_t numbers[] = {kShotSound, kCrashSound, kHitSound};
    for (int i = 0; i < 3; ++i) {
        const EmbeddedAsset& file = kEmbeddedAssets[assets[i]];
        CreateSoundFromMemory(numbers[i], file.data, file.size);
    }
}

void LoadTitleSprites() {
    LoadSprite(kLogoSprite, kAssetLogo);
    LoadSprites(kFirstSplashSprite, kAssetFirstSplash, 4);
    LoadSprite(kShipSprite, kAssetShip);
}

void LoadFieldSprites() {
    // Sprites 2 to 19 lie in the catalogue in their own order, from the first
    // rock frame to the stop sign.
    static_assert(kAssetStopSign - kAssetFirstRock == kStopSignSprite - kFirstRockSprite);
    LoadSprites(kFirstRockSprite, kAssetFirstRock, int(kStopSignSprite - kFirstRockSprite + 1));
}

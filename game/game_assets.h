// game_assets: which embedded asset each of the game's sounds and sprites is
// loaded from, and the loading steps of the start-up.
//
// Each loader is given the asset's first byte and its true length. Results
// are not checked: an asset that fails to load leaves its number empty, and
// the operations on an empty number do nothing. Depends on: assets (the
// embedded block), runtime (sound, sprites).
#pragma once

// Sounds 0, 1 and 2.
void LoadGameSounds();
// The title's logo, the splash frames and the ship: sprites 99 to 103, then 0.
void LoadTitleSprites();
// The rocks, explosions, the "50" popup and the pickups: sprites 2 to 19.
void LoadFieldSprites();

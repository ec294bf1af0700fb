// The game's pictures, each drawn from scratch at its exact catalogue size.
#pragma once

#include "image.h"

namespace assetgen {

// The player's jet, facing right, 29 x 21.
Image DrawShip();
// The poses of one turn of the tumbling rock.
constexpr int kRockSteps = 9;
// One pose of the tumbling rock: step 0 to kRockSteps - 1 of a full turn,
// centred in a picture of the given size.
Image DrawRock(int step, int width, int height);
// Explosion frames 0 (flash) to 3 (smoke), 34 x 34.
Image DrawExplosion(int frame);
// The figures "50" of the score popup, 16 x 8.
Image DrawFifty();
// Pickups: clock 17 x 15, skull 18 x 20, stop sign 20 x 14.
Image DrawClock();
Image DrawSkull();
Image DrawStopSign();
// The title: the game's name in metal letters between two wings, 185 x 28.
Image DrawLogo();
// Water splash frames 0 to 3, 15 x 6.
Image DrawSplash(int frame);

}  // namespace assetgen

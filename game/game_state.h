// game_state: the state of play, the field objects and the game's numbers.
//
// One GameState and one list of FieldObjects hold everything that changes
// while the game runs; the rules, the screens and the frame loop all work on
// them. The float fields are 32-bit floats: every step computes in double
// precision and stores the result rounded to float, and every conversion to a
// screen coordinate, sprite number or level rounds half to even
// (RoundHalfToEven), except the two truncated sprite numbers. Depends on:
// runtime/core (list).
#pragma once

#include <cmath>  // lrint
#include <cstdint>

#include "runtime/core/list.h"

// The screen and the water band at its bottom.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 400;
constexpr double kWaterLine = 350.0;

// Object numbers chosen by the game.
constexpr intptr_t kGameWindow = 0;
constexpr intptr_t kShotSound = 0;
constexpr intptr_t kCrashSound = 1;  // ship hit by a rock, skull taken
constexpr intptr_t kHitSound = 2;    // rock hit or destroyed
constexpr intptr_t kShipSprite = 0;
constexpr intptr_t kStarfieldSprite = 1;
constexpr intptr_t kFirstRockSprite = 2;        // 2 to 11
constexpr intptr_t kFirstExplosionSprite = 12;  // 12 to 15
constexpr intptr_t kFiftySprite = 16;
constexpr intptr_t kClockSprite = 17;
constexpr intptr_t kSkullSprite = 18;
constexpr intptr_t kStopSignSprite = 19;
constexpr intptr_t kLogoSprite = 99;
constexpr intptr_t kFirstSplashSprite = 100;  // 100 to 103

// The starfield sprite: the same stars twice side by side.
constexpr int32_t kStarfieldWidth = 1280;

// Mouse buttons as the mouse library numbers them.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;

// The window event of a window being closed.
constexpr int32_t kCloseEvent = 16;

enum ObjectKind : int16_t {
    Rock = 0,
    Explosion = 1,
    TimeBonus = 2,
    ScorePopup = 3,
    SkullBomb = 4,
    SlowDown = 5,
    Splash = 6,
};

// The data of one element of the field list: 24 bytes in this order.
struct FieldObject {
    float x;            // left edge
    float y;            // top edge
    float frame;        // animation or life counter
    float speedX;       // pixels a frame to the left
    float speedY;       // pixels a frame down
    int16_t hitPoints;  // further shots a rock survives
    int16_t kind;       // ObjectKind
};
static_assert(sizeof(FieldObject) == 24);

struct GameState {
    float shipX;
    float shipY;  // top edge
    int16_t shipHeight;
    float shipVelocity;  // pixels a frame, positive downwards
    int32_t shipInWater;
    int16_t fireCooldown;  // the rate-limited fire inputs work below 0
    float backgroundX;     // 0 down to -640
    int32_t flash;         // grey level of the clear colour
    int32_t score;
    int32_t endTime;  // date of the round's end
    int32_t gameOver;
    int32_t restartRequested;
    float warningPhase;  // degrees
};

// All zero at program start.
extern GameState game;
extern ListVariable fieldObjects;

// The nearest integer, halves to even: for screen coordinates, sprite
// numbers, and the flash, pulse and intensity levels alike.
inline int32_t RoundHalfToEven(double value) {
    return static_cast<int32_t>(std::lrint(value));
}

inline FieldObject* CurrentObject() {
    return ElementData<FieldObject>(fieldObjects.current);
}

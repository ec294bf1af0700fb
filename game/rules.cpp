/*
 * Runs each frame's rules on the shared `game` state and the field list: the ship's thrust, water
 * and score step, the instant shot at the nearest rock, and one walk of the field that draws,
 * moves, collides and retires each object by its kind. Every walk moves the list's own cursor, and
 * the spawn and removal helpers act on whichever element is current. A converted object gets its
 * replacement inserted right after it, and the walk then steps past the newcomer. Spawning draws
 * x, y, both speeds and hit points in that order, so the order of calls fixes the random sequence.
 */
#include "game/rules.h"

#include "runtime/core/date.h"      // CurrentDate
#include "runtime/core/random.h"    // RandomUpTo
#include "runtime/input/input.h"    // IsKeyDown, MouseButtonDown
#include "runtime/screen/sprite.h"  // drawing and collision
#include "runtime/sound/sound.h"    // StartSoundOnce

namespace {

// Frames the rate-limited fire inputs wait after a shot, less one.
constexpr int16_t kFireDelay = 11;

int32_t ShipTop() {
    return RoundHalfToEven(game.shipY);
}
int32_t ShipLeft() {
    return RoundHalfToEven(game.shipX);
}
double ShipBottom() {
    // Kept in double from the float top and the integer height, so the water tests compare
    // unrounded values.
    return double(game.shipY) + game.shipHeight;
}

bool HitsShip(intptr_t sprite, const FieldObject& object) {
    return CheckSpritePixelCollision(kShipSprite, ShipLeft(), ShipTop(), sprite,
                                     RoundHalfToEven(object.x), RoundHalfToEven(object.y)) != 0;
}

void Draw(intptr_t sprite, const FieldObject& object) {
    DrawSpriteTransparent(sprite, RoundHalfToEven(object.x), RoundHalfToEven(object.y));
}

// Positive speedX moves left: x 700 with speedX 5.4 becomes 694.6.
void Move(FieldObject& object) {
    object.x = float(double(object.x) - object.speedX);
    object.y = float(double(object.y) + object.speedY);
}

void Animate(FieldObject& object, double step) {
    object.frame = float(object.frame + step);
}

// The rock's picture: frame + 2 rounded, 2 to 10 as the frame runs down.
intptr_t RockSprite(const FieldObject& rock) {
    // Frame 7.9 gives 9.9, drawn as sprite 10; frame 0.5 gives 2.5, which rounds to the even 2.
    return RoundHalfToEven(rock.frame + 2.0);
}

// Turns the current object into an explosion at the start of its life.
void Explode(FieldObject& object) {
    // Position and speeds are kept, so the explosion drifts on along the rock's path; frame 0
    // starts it at sprite 12.
    object.kind = Explosion;
    object.frame = 0.0f;
}

// An object inserted at a noted point rather than at a random one.
void PlaceAt(FieldObject* object, int32_t x, int32_t y) {
    // Null when the insert found no memory; the placement is then skipped.
    if (object) {
        object->x = float(x);
        object->y = float(y);
    }
}

// Rock rules. The list's cursor stands on `rock` on entry.
void UpdateRock(FieldObject& rock) {
    intptr_t sprite = RockSprite(rock);
    // On contact the rock becomes an explosion and a fresh rock is inserted after it, which leaves
    // the cursor on the new rock so the walk does not revisit it; the return skips the drawing and
    // moving.
    if (HitsShip(sprite, rock)) {
        Explode(rock);
        InsertAndSpawn(Rock);
        game.score -= 100;
        game.flash = 180;
        StartSoundOnce(kCrashSound);
        return;
    }
    Draw(sprite, rock);
    Move(rock);
    Animate(rock, -0.3);
    // Running below zero wraps the frame to 7.9, so the picture cycles from 10 down to 2.
    if (rock.frame < 0.0f) rock.frame = 7.9f;

    // FireShot lowers hitPoints by one per shot, so a rock spawned with h points falls to the
    // (h+1)th shot.
    if (rock.hitPoints < 0) {
        // Taken before the inserts, because InsertAndSpawn moves the cursor and the popup's random
        // spawn position is then overwritten with these.
        int32_t x = RoundHalfToEven(rock.x);
        int32_t y = RoundHalfToEven(rock.y);
        Explode(rock);
        PlaceAt(InsertAndSpawn(ScorePopup), x, y);
        InsertAndSpawn(Rock);
        StartSoundOnce(kHitSound);
        game.score += 50;
    } else if (rock.x < -30.0f || rock.y < -30.0f || rock.y > 400.0f) {
        SpawnObject(Rock);
    }
}

// Removes the current element when `gone`.
void RemoveIf(bool gone) {
    if (gone) RemoveElement(&fieldObjects);
}

// The skull taken: most of the field explodes, each converted object bringing
// a new rock after it.
void DetonateField() {
    // Rewinds and walks the whole list from its start, which leaves the cursor elsewhere; the
    // caller must end its own walk afterwards. A converted object starts at a random frame, and
    // the rock inserted after it is skipped by the walk.
    RewindList(&fieldObjects);
    while (ListElement* element = AdvanceElement(&fieldObjects)) {
        FieldObject& object = *ElementData<FieldObject>(element);
        if (object.kind != Explosion && RandomUpTo(100) < 70) {
            object.kind = Explosion;
            object.frame = float(RandomUpTo(4));
            InsertAndSpawn(Rock);
        }
    }
}

// The stop sign taken: everything slows down.
void SlowField() {
    RewindList(&fieldObjects);
    while (ListElement* element = AdvanceElement(&fieldObjects)) {
        FieldObject& object = *ElementData<FieldObject>(element);
        // Every kind is slowed, and repeated stop signs compound: speedX 5.4 becomes about 3.18
        // and then about 1.87. SpawnObject gives new speeds, so a respawned object moves at full
        // speed again.
        object.speedX = float(object.speedX / 1.7);
        object.speedY = float(object.speedY / 1.6);
    }
}

enum class Pass { GoesOn, Ends };

// Ends means a pickup has walked the list again, so the caller's walk must stop.
Pass UpdateObject(FieldObject& object) {
    switch (object.kind) {
        case Rock:
            UpdateRock(object);
            break;
        case Explosion:
            // The frame is truncated: 0 to 3.9 shows sprites 12 to 15. A shot's mark starts at 3.0
            // and is drawn at 3.0, 3.3, 3.6 and 3.9 before it reaches 4.2 and is removed.
            Draw(kFirstExplosionSprite + int32_t(object.frame), object);
            Move(object);
            Animate(object, 0.3);
            RemoveIf(object.frame >= 4.0f);
            break;
        case TimeBonus:
            if (HitsShip(kClockSprite, object)) {
                // endTime is counted in the clock's seconds, so each clock adds ten seconds; it is
                // removed without being drawn.
                game.endTime += 10;
                RemoveElement(&fieldObjects);
                break;
            }
            Draw(kClockSprite, object);
            Move(object);
            Animate(object, 0.3);
            RemoveIf(object.x < -20.0f);
            break;
        case SkullBomb:
            if (HitsShip(kSkullSprite, object)) {
                // Removed before the detonation, so the walk in DetonateField never meets it.
                RemoveElement(&fieldObjects);
                DetonateField();
                StartSoundOnce(kCrashSound);
                return Pass::Ends;
            }
            Draw(kSkullSprite, object);
            Move(object);
            RemoveIf(object.x < -20.0f);
            break;
        case SlowDown:
            if (HitsShip(kStopSignSprite, object)) {
                RemoveElement(&fieldObjects);
                SlowField();
                return Pass::Ends;
            }
            Draw(kStopSignSprite, object);
            Move(object);
            RemoveIf(object.x < -20.0f);
            break;
        case ScorePopup:
            // The blend level falls by 8 each frame, from 255 at frame 0 to 23 at frame 5.8; the
            // popup lasts 30 frames and rises up and to the left.
            DrawSpriteBlended(kFiftySprite, RoundHalfToEven(object.x), RoundHalfToEven(object.y),
                              RoundHalfToEven(255.0 - 40.0 * object.frame));
            object.x = float(object.x + -1.0);
            object.y = float(object.y + -0.7);
            Animate(object, 0.2);
            RemoveIf(object.frame >= 6.0f);
            break;
        case Splash:
            // Sprites 100 to 103; a splash never moves and lasts 20 frames.
            Draw(kFirstSplashSprite + int32_t(object.frame), object);
            Animate(object, 0.2);
            RemoveIf(object.frame >= 4.0f);
            break;
        default:
            break;
    }
    return Pass::GoesOn;
}

bool FirePressed() {
    // Left Control fires on every frame and ignores the cooldown. The other inputs wait: a shot
    // sets the cooldown to 11, and it drops to 10 in the same frame, so it reaches -1 and fires
    // again on the 12th frame.
    if (IsKeyDown(KeyLeftControl)) return true;
    bool rateLimited =
        IsKeyDown(KeyRightControl) || IsKeyDown(KeyRightShift) || MouseButtonDown(kLeftButton);
    return rateLimited && game.fireCooldown < 0;
}

// A splash where the ship's bottom meets the water.
void SplashUnderShip() {
    // Placed at the ship's left edge, 4 pixels above its bottom.
    FieldObject* splash = InsertAndSpawn(Splash);
    if (splash) {
        splash->x = game.shipX;
        splash->y = float(ShipBottom() - 4.0);
    }
}

}  // namespace

void SpawnObject(ObjectKind kind) {
    // Overwrites whatever the current element held. x is 640 plus a draw, so the object starts off
    // the right edge, and every kind, pickups too, uses the same five draws.
    FieldObject& object = *CurrentObject();
    object.kind = kind;
    object.frame = 0.0f;
    object.x = float(RandomUpTo(640) + 640.0);
    object.y = float(RandomUpTo(400) - 70.0);
    object.speedX = float(RandomUpTo(9) / 10.0 + 5.0);
    object.speedY = float(RandomUpTo(2) / 10.0 - 0.1);
    object.hitPoints = int16_t(RandomUpTo(4));
}

FieldObject* InsertAndSpawn(ObjectKind kind) {
    // When the insert fails, the spawn and its random draws are skipped as well.
    if (!InsertAfterCurrent(&fieldObjects)) return nullptr;
    SpawnObject(kind);
    return CurrentObject();
}

void FireShot() {
    // A candidate rock has its top strictly between the ship's top and bottom and its left edge
    // right of the ship's left edge. The rock with the smallest such x wins, the first one found
    // on a tie, and only rocks left of 1280 count.
    int32_t bestIndex = -1;
    float bestX = 1280.0f;
    double shipTop = game.shipY;
    double shipBottom = ShipBottom();
    RewindList(&fieldObjects);
    while (ListElement* element = AdvanceElement(&fieldObjects)) {
        const FieldObject& object = *ElementData<FieldObject>(element);
        if (object.kind == Rock && shipTop < object.y && object.y < shipBottom &&
            game.shipX < object.x && object.x < bestX) {
            bestX = object.x;
            bestIndex = CurrentIndex(&fieldObjects);
        }
    }
    // Without a target nothing more happens; ShipStep has already started the shot sound.
    if (bestIndex < 0) return;

    // The cursor goes back to the chosen rock, so the mark is inserted right after it.
    GoToElement(&fieldObjects, bestIndex);
    FieldObject& rock = *CurrentObject();
    rock.hitPoints = int16_t(rock.hitPoints - 1);
    int32_t x = RoundHalfToEven(rock.x);
    int32_t y = RoundHalfToEven(rock.y);
    FieldObject* mark = InsertAndSpawn(Explosion);
    if (mark) {
        PlaceAt(mark, x, y);
        // Frame 3 shows only the last explosion picture; the mark keeps its randomly spawned
        // speeds.
        mark->frame = 3.0f;
    }
    StartSoundOnce(kHitSound);
}

void UpdateField() {
    RewindList(&fieldObjects);
    while (ListElement* element = AdvanceElement(&fieldObjects)) {
        if (UpdateObject(*ElementData<FieldObject>(element)) == Pass::Ends) return;
    }
}

void RollPickups() {
    ApplyPickupRoll(RandomUpTo(10000));
}

void ApplyPickupRoll(int32_t roll) {
    // The thresholds are independent: 9995 brings all three pickups in this order, 9988 brings the
    // skull and the stop sign, and 9984 brings only the stop sign.
    if (roll > 9990) InsertAndSpawn(TimeBonus);
    if (roll > 9986) InsertAndSpawn(SkullBomb);
    if (roll > 9982) InsertAndSpawn(SlowDown);
}

void DrawStarfieldAndShip() {
    // The sprite is 1280 wide and holds the same stars twice, so the jump from -640 back to 0
    // shows the same picture.
    DrawSpriteTransparent(kStarfieldSprite, RoundHalfToEven(game.backgroundX), 0);
    DrawSpriteTransparent(kShipSprite, ShipLeft(), ShipTop());
}

void ShipStep() {
    // Read before any change this frame; after the round the ship still flies but the score stays
    // still.
    bool inPlay = game.gameOver == 0;
    if (FirePressed()) {
        StartSoundOnce(kShotSound);
        game.fireCooldown = kFireDelay;
        FireShot();
    }
    game.fireCooldown = int16_t(game.fireCooldown - 1);

    if (IsKeyDown(KeySpace) || MouseButtonDown(kRightButton)) {
        game.shipVelocity = float(game.shipVelocity + -0.15);
    } else if (game.shipVelocity < 3.0f) {
        game.shipVelocity = float(game.shipVelocity + 0.1);
    }

    // The splash is made once per crossing of the ship's bottom over the line, in either
    // direction; shipInWater tracks the side.
    bool belowLine = ShipBottom() > kWaterLine;
    if (belowLine && game.shipInWater == 0) {
        SplashUnderShip();
        game.shipInWater = 1;
    } else if (!belowLine && game.shipInWater == 1) {
        SplashUnderShip();
        game.shipInWater = 0;
    }

    // This test uses the ship's top, so the push back up and the 4-point penalty apply only once
    // the whole ship is under the line.
    if (game.shipY > kWaterLine) {
        game.shipVelocity = float(game.shipVelocity + -0.3);
        if (inPlay) game.score -= 4;
    } else if (inPlay) {
        game.score += 1;
    }

    game.shipY = float(double(game.shipY) + game.shipVelocity);
    if (game.shipY < 0.0f) {
        game.shipY = 0.0f;
        game.shipVelocity = 0.0f;
    }

    // At 0.4 pixels a frame the scroll wraps every 1600 frames.
    game.backgroundX = float(game.backgroundX + -0.4);
    if (game.backgroundX < -640.0f) game.backgroundX = 0.0f;
}

int32_t RemainingTime() {
    return game.endTime - CurrentDate();
}

void CheckRoundEnd() {
    if (RemainingTime() <= 0) {
        game.gameOver = 1;
        game.flash = 255;
    }
}

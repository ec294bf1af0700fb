// rules: the rock field, the ship, the shot, the score and the round clock.
//
// Each function is one step of a frame, called by the frame loop (flow) in
// its fixed order. The order of the random draws and of the list walks, with
// their inserts and removals, is part of the rules: a pass that inserts goes
// on after the new element, one that removes goes on from the predecessor.
// Depends on: game_state, runtime (list, random, sprites, collision, sound,
// input, date).
#pragma once

#include <cstdint>

#include "game/game_state.h"

// (Re)initialises the current element of the field as an object of `kind`.
void SpawnObject(ObjectKind kind);
// Inserts a new element after the current one and spawns `kind` on it; the
// new element is current. Null when the list has no memory for it.
FieldObject* InsertAndSpawn(ObjectKind kind);

// The instant shot at the nearest rock ahead within the ship's height.
void FireShot();

// Moves, draws and changes every field object (play only, after the ship).
void UpdateField();
// Draws a roll for new pickups and applies it.
void RollPickups();
// What a pickup roll of `roll` (0 to 10000) brings.
void ApplyPickupRoll(int32_t roll);

// The starfield and the ship, before the field.
void DrawStarfieldAndShip();
// Fire inputs, thrust, the water, the per-frame score and the scroll (every
// active frame, in play and after the round).
void ShipStep();

// The round clock: seconds left, which may be negative.
int32_t RemainingTime();
// Ends the round when no time is left.
void CheckRoundEnd();

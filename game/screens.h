// screens: the starfield picture and everything drawn as text or boxes: the
// title screen, the play screen's water band, score, clock and warning, the
// game-over screen and the pause notice.
//
// Every text is built in the temporary string buffer and drawn on the back
// buffer between BeginDrawing and EndDrawing, with a black background unless
// said otherwise; centred texts stand at (640 - width) / 2, halved in integer
// arithmetic. Depends on: game_state, rules (the round clock), runtime
// (drawing, sprites, random, date, text).
#pragma once

#include <cstdint>

// Paints one star per row (none in row 0) into the starfield sprite, the same
// stars in both halves.
void PaintStars();

void DrawTitleScreen();
// The play screen's texts and water band; this is also where the round's end
// is found. Nothing when drawing cannot start.
void DrawPlayScreen();
// The game-over screen; true when Return was held while it was drawn (the
// drawing has then been ended and a new round is due).
bool DrawGameOverScreen();
void DrawPausedScreen();

// The water band's and the game-over line's colours for a flash level.
uint32_t WaterColour(int32_t flash);
uint32_t WaterLineColour(int32_t flash);
// The warning's red for a phase in degrees: 420 down to 20 and back.
int32_t WarningPulse(float phase);

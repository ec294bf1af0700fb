// flow: the game's main program: start-up, the title loop, the rounds and the
// frame loop, and the way out.
//
// The loops are cut into passes so that a test can run the program one frame
// at a time and look at the state in between; GameMain runs them all as the
// program does. Depends on: every other part of the game and the runtime.
#pragma once

#include "game/options.h"  // DisplayChoice

enum class Step {
    Continue,  // the loop goes on
    Play,      // the title loop has started the first round
    End,       // the program ends
};

// Start-up after the runtime's own: the libraries, the display question (or
// the answer given ahead on the command line), the screen, the assets and the
// stars. False when the program must end (its box has been shown).
bool StartGame(DisplayChoice display = DisplayChoice::Ask);
// One pass of the title loop; Play once it has started the first round.
Step TitlePass();
// Empties the field and starts a round of 120 seconds with 35 rocks.
void StartRound();
// One pass of the frame loop.
Step FramePass();

// The whole game between the runtime's start and its end: start-up, the
// title and the rounds, until the player quits or start-up fails. False when
// start-up failed.
bool GameMain(DisplayChoice display = DisplayChoice::Ask);

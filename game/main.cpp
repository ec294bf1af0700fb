// Rockhail: the program. The runtime starts before the game's first step, and
// every way out ends it the same way: with exit code 0, or 1 when the game
// could not start (its message has been shown).
#include "game/flow.h"               // GameMain
#include "runtime/core/lifecycle.h"  // StartProgram, ExitProgram

int main() {
    StartProgram();
    ExitProgram(GameMain() ? 0 : 1);
}

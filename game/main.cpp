// Rockhail: the program. The command line is read first: --help, --version and
// a bad option (exit code 2) end it at once. Otherwise the runtime starts
// before the game's first step, and every way out ends it the same way: with
// exit code 0, or 1 when the game could not start (its message has been shown).
#include <cstdio>

#include "game/flow.h"               // GameMain
#include "game/options.h"            // ParseCommandLine
#include "runtime/core/lifecycle.h"  // StartProgram, ExitProgram
#include "runtime/window/window.h"   // SetWindowScale

int main(int argc, char** argv) {
    Options options;
    int code = ParseCommandLine(argc, argv, &options, stdout, stderr);
    if (code >= 0) return code;
    StartProgram();
    SetWindowScale(options.scale);
    ExitProgram(GameMain(options.display) ? 0 : 1);
}

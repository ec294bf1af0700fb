// catcher: the program. `catcher --fullscreen` fills the screen; without it
// the game plays in a window.
#include <rockhail/runtime.h>

#include <cstring>

#include "catcher.h"

int main(int argc, char** argv) {
    bool fullScreen = argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0;
    StartProgram();
    if (!StartCatcher(fullScreen)) ExitProgram(1);
    while (CatcherFrame()) {
    }
    ExitProgram(0);
}

// options: the program's command line, in the usual GNU form.
//
// With no option the game asks at start-up whether to run full screen;
// --fullscreen and --windowed give that answer ahead (the last one given
// counts); --scale N shows the window N times as large. --help and --version
// print and end the program. Depends on: the C
// library's getopt_long.
#pragma once

#include <cstdio>

// How the display is chosen at start-up.
enum class DisplayChoice {
    Ask,         // the start-up question
    FullScreen,  // as if the question was answered Yes
    Windowed,    // as if it was answered No
};

struct Options {
    DisplayChoice display = DisplayChoice::Ask;
    int scale = 0;  // 1 to 8; 0: the desktop's choice
};

// The exit code when the program should end at once: 0 after --help or
// --version (printed on `out`), 1 when that could not be written (a message
// on `err`), 2 after a bad option or argument (the usage on `err`). -1 when
// the game should run with `*options`.
int ParseCommandLine(int argc, char** argv, Options* options, FILE* out, FILE* err);

// Rockhail: the main program.
//
// For now it starts the runtime and ends it cleanly; the screens, the rules
// and the frame loop join it as their libraries arrive.
#include "runtime/core/lifecycle.h"  // StartProgram, ExitProgram
#include "runtime/core/text.h"       // the program directory

namespace {

char* programDirectory = nullptr;

// ProgramDirectory = the directory part of the program's file name, built in
// the temporary buffer as every string expression is: the directory is a
// prefix of the path, so it is written over the path where it stands.
void SetProgramDirectory() {
    int32_t start = TempStringPosition;
    GetProgramFileName(start);
    GetDirectoryPart(TempStringBuffer + start, start);
    AssignTempString(&programDirectory, start);
}

}  // namespace

int main() {
    StartProgram();
    SetProgramDirectory();
    ExitProgram();
}

// lifecycle: the one place where the runtime's start-up and end order is written.
#include "runtime/core/lifecycle.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdio>   // fprintf
#include <cstdlib>  // exit

#include "runtime/core/text.h"                  // StartTempStringBuffer, EndTempStringBuffer
#include "runtime/drawing/drawing.h"            // InitDrawingLibrary
#include "runtime/imagedecoder/imagedecoder.h"  // ResetImageDecoders
#include "runtime/input/input.h"                // CloseMouse, CloseKeyboard
#include "runtime/screen/screen.h"              // EndScreenLibrary
#include "runtime/sound/sound.h"                // StopSoundSystem
#include "runtime/window/window.h"              // the window and control libraries

platform::Heap* ProgramHeap = nullptr;
platform::Heap* ListHeap = nullptr;
platform::Heap* StringHeap = nullptr;

namespace {

platform::Heap* CreateHeapOrStop() {
    platform::Heap* heap = platform::CreateHeap();
    if (!heap) {
        // Named after the program that runs, which need not be the game.
        std::fprintf(stderr, "%s: out of memory: cannot create the runtime's heaps\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    return heap;
}

}  // namespace

void* AllocateLibraryState(size_t size, LibraryStateHook initialiser, LibraryStateHook) {
    void* block = platform::HeapAllocate(ProgramHeap, size);
    if (block && initialiser) initialiser(block);
    return block;
}

void StartProgram() {
    // The program's module handle has no meaning here: nothing is taken.
    ProgramHeap = CreateHeapOrStop();
    ListHeap = CreateHeapOrStop();
    InitDrawingLibrary();
    ResetImageDecoders();
    StartCommonControls();
    StartControlLibrary();
    StartWindowLibrary();
    StringHeap = CreateHeapOrStop();
    StartTempStringBuffer();
}

void EndProgram() {
    EndWindowLibrary();
    StopSoundSystem();
    CloseMouse();
    EndScreenLibrary();
    CloseKeyboard();
    platform::DestroyHeap(ListHeap);
    ListHeap = nullptr;
}

void EndProcessHeaps() {
    platform::DestroyHeap(ProgramHeap);
    ProgramHeap = nullptr;
    EndTempStringBuffer();
    platform::DestroyHeap(StringHeap);
    StringHeap = nullptr;
}

void ExitProgram(int exitCode) {
    EndProgram();
    EndProcessHeaps();
    std::exit(exitCode);
}

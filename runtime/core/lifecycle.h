/// \file
/// lifecycle: the three heaps, the start-up and end order of the runtime, and
/// the library state blocks.
///
/// Every runtime allocation comes from one of three heaps with their own
/// lifetimes: the ProgramHeap (general, destroyed last), the ListHeap (node
/// lists, destroyed at the end of EndProgram) and the StringHeap (strings, lives
/// to process exit). Depends on: platform/system/system.h.
#pragma once

#include <cstddef>  // size_t

#include "platform/system/system.h"  // platform::Heap

/// The heap for everything general; destroyed last.
extern platform::Heap* ProgramHeap;
/// The heap of node lists; destroyed at the end of EndProgram.
extern platform::Heap* ListHeap;
/// The heap of string values; lives to the process's exit.
extern platform::Heap* StringHeap;

/// A routine run on a library's state block.
using LibraryStateHook = void (*)(void* block);

/// A zero-filled state block of `size` bytes from the ProgramHeap; `initialiser`,
/// when given, is called once with it. The finaliser is kept for symmetry and
/// never called: state blocks end with the ProgramHeap. Null when out of memory.
void* AllocateLibraryState(size_t size, LibraryStateHook initialiser, LibraryStateHook finaliser);

/// The runtime's start-up, before the game's first statement: the heaps and the
/// early libraries, in their fixed order. Stops the process with a message on
/// stderr and exit code 1 when a heap cannot be created.
void StartProgram();

/// Ends every library in the fixed order, then destroys the ListHeap.
void EndProgram();

/// Destroys the ProgramHeap and the StringHeap (after EndProgram). The program
/// does this on its way out; tests do it to start afresh.
void EndProcessHeaps();

/// Every way out of the program: EndProgram, the heaps, then the exit code: 0
/// for every normal end, non-zero for a program that could not start.
[[noreturn]] void ExitProgram(int exitCode = 0);

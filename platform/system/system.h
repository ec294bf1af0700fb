// system: heaps, clocks, sleep, local time and the program's path.
//
// Heaps are the common part: any number of independent heaps, each freeing
// every block still in it when destroyed. Clocks, sleep and local time come
// from the backend: the SDL backend reads the real machine, the headless one
// keeps virtual clocks that tests set and that sleeping advances.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t, uint64_t

namespace platform {

struct Heap;

// A new empty heap, or nullptr when no memory can be had.
Heap* CreateHeap();
// Destroys the heap and every block still in it. Null does nothing.
void DestroyHeap(Heap* heap);
// A zero-filled block of `size` bytes, or nullptr.
void* HeapAllocate(Heap* heap, size_t size);
// Resizes a block of this heap, keeping its contents; a grown part is
// zero-filled. A null block allocates. Returns nullptr (block untouched) on failure.
void* HeapReallocate(Heap* heap, void* block, size_t size);
// Gives a block back to its heap. Null does nothing.
void HeapFree(Heap* heap, void* block);
// Blocks currently held by the heap (for tests and leak checks).
size_t HeapBlockCount(const Heap* heap);
// The most bytes the heap's blocks have held at once since it was created
// (for tests that bound what an operation may cost).
size_t HeapPeakBytes(const Heap* heap);

// Milliseconds since some fixed start, modulo 2^32.
uint32_t TickCount();
// A high-resolution counter and its ticks per second.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();
// Suspends the thread for about `milliseconds`.
void Sleep(uint32_t milliseconds);
// Suspends the thread until the performance counter reaches `counter`, as
// closely as the system's timers allow and never earlier; at once when it
// has already.
void SleepUntil(uint64_t counter);

struct LocalTime {
    int year;    // e.g. 2026
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;  // 0-59
    int second;  // 0-59
    int millisecond;
};
// The wall-clock time of the local zone now.
LocalTime GetLocalTime();

// Writes the program's full path (zero-terminated, cut to fit) into `buffer`
// of `capacity` bytes and returns its length; 0 when it cannot be found.
size_t ProgramPath(char* buffer, size_t capacity);

}  // namespace platform

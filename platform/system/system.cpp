// system: the heaps and the program path, common to every backend.
//
// A heap is a doubly linked ring of blocks, each with a small header in front
// of the caller's bytes, so that destroying the heap can free them all. Every
// block is its own allocation from the C library, which keeps the memory
// checkers precise about the edges of each block.
#include "platform/system/system.h"

#include <unistd.h>  // readlink

#include <cstdlib>  // malloc, realloc, free
#include <cstring>  // memset, memcpy

namespace platform {

namespace {

struct alignas(16) BlockHeader {
    BlockHeader* next;
    BlockHeader* previous;
    size_t size;
};

}  // namespace

struct Heap {
    BlockHeader ring;  // sentinel: next is the newest block, previous the oldest
    size_t blocks;
    size_t bytes;      // the callers' bytes held now
    size_t peakBytes;  // the most ever held at once
};

namespace {

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

void Link(Heap* heap, BlockHeader* header) {
    header->previous = &heap->ring;
    header->next = heap->ring.next;
    heap->ring.next->previous = header;
    heap->ring.next = header;
    ++heap->blocks;
    heap->bytes += header->size;
    if (heap->bytes > heap->peakBytes) heap->peakBytes = heap->bytes;
}

void Unlink(Heap* heap, BlockHeader* header) {
    header->previous->next = header->next;
    header->next->previous = header->previous;
    --heap->blocks;
    heap->bytes -= header->size;
}

}  // namespace

Heap* CreateHeap() {
    auto* heap = static_cast<Heap*>(std::malloc(sizeof(Heap)));
    if (!heap) return nullptr;
    heap->ring.next = heap->ring.previous = &heap->ring;
    heap->ring.size = 0;
    heap->blocks = 0;
    heap->bytes = 0;
    heap->peakBytes = 0;
    return heap;
}

void DestroyHeap(Heap* heap) {
    if (!heap) return;
    BlockHeader* header = heap->ring.next;
    while (header != &heap->ring) {
        BlockHeader* next = header->next;
        std::free(header);
        header = next;
    }
    std::free(heap);
}

void* HeapAllocate(Heap* heap, size_t size) {
    if (!heap || size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (!header) return nullptr;
    header->size = size;
    Link(heap, header);
    return header + 1;
}

void* HeapReallocate(Heap* heap, void* block, size_t size) {
    if (!block) return HeapAllocate(heap, size);
    if (!heap || size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    BlockHeader* header = HeaderOf(block);
    size_t oldSize = header->size;
    // Unlink first: realloc may move the header, and the neighbours point at it.
    Unlink(heap, header);
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (!moved) {
        Link(heap, header);  // realloc failed: the block and its size stay as they were
        return nullptr;
    }
    moved->size = size;
    Link(heap, moved);
    if (size > oldSize)
        std::memset(reinterpret_cast<char*>(moved + 1) + oldSize, 0, size - oldSize);
    return moved + 1;
}

void HeapFree(Heap* heap, void* block) {
    if (!heap || !block) return;
    BlockHeader* header = HeaderOf(block);
    Unlink(heap, header);
    std::free(header);
}

size_t HeapBlockCount(const Heap* heap) {
    return heap ? heap->blocks : 0;
}

size_t HeapPeakBytes(const Heap* heap) {
    return heap ? heap->peakBytes : 0;
}

size_t ProgramPath(char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0) {
        buffer[0] = 0;
        return 0;
    }
    size_t length = static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
    std::memcpy(buffer, path, length);
    buffer[length] = 0;
    return length;
}

}  // namespace platform

// text: string values and the temporary string buffer.
#include "runtime/core/text.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdio>   // fprintf
#include <cstdlib>  // exit
#include <cstring>  // memcpy, memmove, strlen

#include "platform/system/system.h"  // heaps, ProgramPath
#include "runtime/core/lifecycle.h"  // StringHeap

char* TempStringBuffer = nullptr;
int32_t TempStringPosition = 0;

namespace {

int32_t capacity = 0;

// Room beyond the capacity that every block of string text carries.
constexpr int32_t kSlack = 5;
constexpr int32_t kGrowth = 16384;
constexpr int32_t kMaxPath = 260;

[[noreturn]] void OutOfStringMemory() {
    // Going on would write past the buffer: there is no safe way to continue.
    std::fprintf(stderr, "%s: out of memory for text\n", program_invocation_short_name);
    std::exit(1);
}

// Where a text that may lie inside the buffer is, as an offset; -1 when outside.
intptr_t OffsetInBuffer(const char* text) {
    if (!TempStringBuffer || text < TempStringBuffer ||
        text >= TempStringBuffer + capacity + kSlack)
        return -1;
    return text - TempStringBuffer;
}

}  // namespace

int32_t TempStringCapacity() {
    return capacity;
}

void StartTempStringBuffer() {
    capacity = 16;
    TempStringPosition = 0;
    TempStringBuffer = static_cast<char*>(platform::HeapAllocate(StringHeap, capacity + kSlack));
    if (!TempStringBuffer) OutOfStringMemory();
}

void EndTempStringBuffer() {
    TempStringBuffer = nullptr;
    TempStringPosition = 0;
    capacity = 0;
}

char* ReserveTempString(int32_t n, int32_t offset) {
    // The room needed is measured from the further of the position and the
    // offset, so a write at `offset` can never pass the end of the block.
    int64_t end =
        static_cast<int64_t>(TempStringPosition > offset ? TempStringPosition : offset) + n;
    if (end >= capacity - 4) {
        int64_t grown = end + kGrowth;
        if (grown > INT32_MAX - kSlack) OutOfStringMemory();
        void* block = platform::HeapReallocate(StringHeap, TempStringBuffer,
                                               static_cast<size_t>(grown + kSlack));
        if (!block) OutOfStringMemory();
        TempStringBuffer = static_cast<char*>(block);
        capacity = static_cast<int32_t>(grown);
    }
    TempStringPosition = offset + n;
    return TempStringBuffer + offset;
}

void ReleaseTempString(int32_t n) {
    TempStringPosition -= n;
}

void AppendTempString(const char* text) {
    if (!text) {
        TempStringBuffer[TempStringPosition] = 0;
        return;
    }
    intptr_t inside = OffsetInBuffer(text);
    auto length = static_cast<int32_t>(std::strlen(text));
    char* place = ReserveTempString(length, TempStringPosition);
    if (inside >= 0) text = TempStringBuffer + inside;  // the buffer may have moved
    std::memmove(place, text, static_cast<size_t>(length));
    place[length] = 0;
}

void AssignTempString(char** variable, int32_t start) {
    int32_t n = TempStringPosition - start;
    void* block = platform::HeapReallocate(StringHeap, *variable, static_cast<size_t>(n) + kSlack);
    if (!block) OutOfStringMemory();
    *variable = static_cast<char*>(block);
    std::memcpy(*variable, TempStringBuffer + start, static_cast<size_t>(n));
    (*variable)[n] = 0;
    TempStringPosition = start;
}

int32_t AssignString(char** variable, const char* text) {
    if (!text) {
        if (*variable) {
            platform::HeapFree(StringHeap, *variable);
            *variable = nullptr;
        }
        return 1;
    }
    size_t length = std::strlen(text);
    char* old = *variable;
    if (text == old) return static_cast<int32_t>(length + 1);  // already its own value
    // A text inside the variable's own value (its tail) would be freed by a
    // reallocation before it is read: it goes into a fresh block instead.
    auto at = reinterpret_cast<uintptr_t>(text);
    auto start = reinterpret_cast<uintptr_t>(old);
    bool inside = old && at > start && at <= start + std::strlen(old);
    void* block = inside ? platform::HeapAllocate(StringHeap, length + kSlack)
                         : platform::HeapReallocate(StringHeap, old, length + kSlack);
    if (!block) OutOfStringMemory();
    std::memcpy(block, text, length + 1);
    if (inside) platform::HeapFree(StringHeap, old);
    *variable = static_cast<char*>(block);
    return static_cast<int32_t>(length + 1);
}

void FreeStructureStrings(void* structure, const intptr_t* layout) {
    if (!structure || !layout) return;
    auto* base = static_cast<char*>(structure);
    for (const intptr_t* entry = layout; *entry != LayoutEnd;) {
        if (*entry == LayoutArray) {
            intptr_t count = entry[1], offset = entry[2], size = entry[3];
            auto* elementLayout = reinterpret_cast<const intptr_t*>(entry[4]);
            for (intptr_t i = 0; i < count; ++i)
                FreeStructureStrings(base + offset + i * size, elementLayout);
            entry += 5;
        } else {
            char* field;
            std::memcpy(&field, base + *entry, sizeof field);
            if (field) platform::HeapFree(StringHeap, field);
            ++entry;
        }
    }
}

void FormatInteger(int32_t value, int32_t position) {
    constexpr int32_t kArea = 32;
    char* out = ReserveTempString(kArea, position);
    int32_t length = 0;
    if (value == 0) out[length++] = '0';
    if (value < 0) {
        out[length++] = '-';
        if (value == INT32_MIN) {
            // Its negation does not exist in 32 bits.
            std::memcpy(out + length, "2147483648", 10);
            length += 10;
            value = 0;
        } else {
            value = -value;
        }
    }
    char digits[10];
    int32_t count = 0;
    for (; value > 0; value /= 10) digits[count++] = static_cast<char>('0' + value % 10);
    while (count > 0) out[length++] = digits[--count];
    out[length] = 0;
    ReleaseTempString(kArea - length);
}

void GetProgramFileName(int32_t position) {
    char* out = ReserveTempString(kMaxPath, position);
    auto length = static_cast<int32_t>(platform::ProgramPath(out, kMaxPath));
    ReleaseTempString(kMaxPath - length);
}

void GetDirectoryPart(const char* path, int32_t position) {
    int32_t length = 0;
    intptr_t inside = -1;
    if (path) {
        if (*path == '"') ++path;
        const char* end = path;  // just after the last separator
        for (const char* c = path; *c && *c != '|'; ++c)
            if (*c == '/' || *c == '\\') end = c + 1;
        length = static_cast<int32_t>(end - path);
        inside = OffsetInBuffer(path);
    }
    char* out = ReserveTempString(length, position);
    if (inside >= 0) path = TempStringBuffer + inside;  // the buffer may have moved
    if (length > 0) std::memmove(out, path, static_cast<size_t>(length));
    out[length] = 0;
}

// The BMP reader: the header checked against the bytes, the plain rows it
// promises read in full as the sprite loader reads them, and the expansion of
// 1, 4 and 8-bit pictures, and of 16 and 32-bit ones with channel masks, into
// a zeroed buffer of exactly the size the header asks for, as the loader
// takes it from the program heap. As in the loader, a picture is expanded
// only when the sprite store would make its surface (at 32 bits, the most
// bytes a pixel): beyond that the loader refuses the picture before it
// expands anything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display/display.h"  // kMaxSurfaceBytes
#include "runtime/screen/bmp.h"        // ReadBmpHeader, ExpandPaletteBitmap

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that any read past it is seen.
    std::vector<uint8_t> bytes(data, data + size);
    BmpInfo info;
    if (!ReadBmpHeader(bytes.data(), bytes.size(), &info)) return 0;

    if (info.plainRows) {
        uint32_t sum = 0;
        for (int32_t y = 0; y < info.height; ++y) {
            const uint8_t* row = bytes.data() + info.pixelOffset + y * info.rowLength;
            for (size_t i = 0; i < info.rowLength; ++i) sum += row[i];
        }
        if (sum == 0xFFFFFFFFu) return 1;  // keeps the reads
    }

    uint64_t surfaceBytes = uint64_t{4} * uint64_t(info.width) * uint64_t(info.height);
    bool expanded = info.bitsPerPixel <= 8 || info.bitfields;
    if (expanded && surfaceBytes <= platform::kMaxSurfaceBytes) {
        // calloc, as the program heap: a large buffer's pages are touched
        // only where the expansion writes.
        std::unique_ptr<uint8_t, decltype(&std::free)> buffer(
            static_cast<uint8_t*>(std::calloc(info.expandedSize, 1)), &std::free);
        if (!buffer) __builtin_trap();
        auto expand = info.bitfields ? ExpandBitfieldBitmap : ExpandPaletteBitmap;
        int32_t whole = expand(bytes.data(), bytes.size(), buffer.get(), info.expandedRowLength,
                               info.expandedSize);
        // Plain rows always fit the loader's buffer.
        if (info.plainRows && !whole) __builtin_trap();
    }
    return 0;
}

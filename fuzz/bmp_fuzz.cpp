// The BMP reader: the header checked against the bytes, the plain rows it
// promises read in full as the sprite loader reads them, and the expansion of
// 1, 4 and 8-bit pictures into a buffer of exactly the size the header asks
// for. As in the loader, a picture is expanded only when the sprite store
// would make its surface (at 32 bits, the most bytes a pixel): beyond that the
// loader refuses the picture before it expands anything.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display.h"    // kMaxSurfaceBytes
#include "runtime/screen/bmp.h"  // ReadBmpHeader, ExpandPaletteBitmap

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
    if (info.bitsPerPixel <= 8 && surfaceBytes <= platform::kMaxSurfaceBytes) {
        std::vector<uint8_t> buffer(info.expandedSize);
        int32_t whole = ExpandPaletteBitmap(bytes.data(), bytes.size(), buffer.data(),
                                            info.expandedRowLength, buffer.size());
        // Plain rows always fit the loader's buffer.
        if (info.plainRows && !whole) __builtin_trap();
    }
    return 0;
}

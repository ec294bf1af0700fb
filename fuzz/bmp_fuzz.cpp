// The BMP reader: the header checked against the bytes, the plain rows it
// promises read in full as the sprite loader reads them, and the expansion of
// 1, 4 and 8-bit pictures into a buffer of the loader's size (or a smaller
// one, for pictures whose size the bytes do not bear out).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/screen/bmp.h"  // ReadBmpHeader, ExpandPaletteBitmap

namespace {

// Run-length pictures may claim any size up to 32767 by 32767; their
// expansion is tried into a buffer of at most this many bytes, where it stops.
constexpr size_t kMaxBuffer = size_t{1} << 22;

}  // namespace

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

    if (info.bitsPerPixel <= 8) {
        size_t bufferSize = info.expandedSize < kMaxBuffer ? info.expandedSize : kMaxBuffer;
        std::vector<uint8_t> buffer(bufferSize);
        int32_t whole = ExpandPaletteBitmap(bytes.data(), bytes.size(), buffer.data(),
                                            info.expandedRowLength, buffer.size());
        // Plain rows always fit the loader's buffer.
        if (info.plainRows && bufferSize == info.expandedSize && !whole) __builtin_trap();
    }
    return 0;
}

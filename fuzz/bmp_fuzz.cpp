// The BMP reader: the header checked against the bytes, the plain rows it
// promises read in full as the sprite loader reads them, and the pictures
// that are expanded (1, 4 and 8 bits, and 16 and 32 bits with channel masks)
// read a row at a time into a buffer of exactly one row, as the loader reads
// them, then expanded whole into a zeroed buffer of the size the header asks
// for, which must hold the same rows. As in the loader, a picture is expanded
// only within the picture limit (the fuzzing one, at 32 bits, the most bytes a
// pixel).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_limits.h"
#include "runtime/screen/bmp.h"  // ReadBmpHeader, BmpRowReader, ExpandPaletteBitmap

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
    BmpRowReader reader;
    if (surfaceBytes > kFuzzPictureBytes || !StartBmpRows(bytes.data(), bytes.size(), &reader))
        return 0;
    // calloc, as the program heap: pages are touched only where written.
    std::unique_ptr<uint8_t, decltype(&std::free)> whole(
        static_cast<uint8_t*>(std::calloc(info.expandedSize, 1)), &std::free);
    if (!whole) __builtin_trap();
    auto expand = info.bitfields ? ExpandBitfieldBitmap : ExpandPaletteBitmap;
    int32_t expanded =
        expand(bytes.data(), bytes.size(), whole.get(), info.expandedRowLength, info.expandedSize);
    std::vector<uint8_t> row(static_cast<size_t>(info.width) * 3);
    for (int32_t y = 0; y < info.height; ++y) {
        ReadBmpRow(&reader, row.data());
        if (std::memcmp(row.data(), whole.get() + y * info.expandedRowLength, row.size()) != 0)
            __builtin_trap();
    }
    // Both ways tell the same of the picture; plain rows are always whole.
    if (FinishBmpRows(&reader) != expanded || (info.plainRows && !expanded)) __builtin_trap();
    return 0;
}

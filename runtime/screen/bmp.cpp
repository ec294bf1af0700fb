// bmp: the BMP header and the expansion of 1, 4 and 8-bit pictures.
#include "runtime/screen/bmp.h"

#include <cstring>  // memset

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;  // holds every field read here
constexpr int32_t kRunLength8 = 1;
constexpr int32_t kRunLength4 = 2;

uint32_t ReadU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool IsSupportedDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The colour table as far as the data holds it; an index beyond it is black.
struct ColourTable {
    const uint8_t* entries;  // 4 bytes each: blue, green, red, reserved
    size_t count;
};

ColourTable FindColourTable(const uint8_t* picture, size_t length, int32_t bits) {
    size_t start = kFileHeaderSize + ReadU32(picture + 14);
    size_t count = start < length ? (length - start) / 4 : 0;
    size_t wanted = size_t{1} << bits;
    return {picture + start, count < wanted ? count : wanted};
}

void PutColour(uint8_t* out, const ColourTable& table, size_t index) {
    if (index >= table.count) return;  // the buffer is already black
    const uint8_t* entry = table.entries + 4 * index;
    out[0] = entry[0];
    out[1] = entry[1];
    out[2] = entry[2];
}

// Run-length 8-bit data from `pixelOffset`, pixel (x, y) at byte y * L + 3 * x
// of the buffer. Stops at the end marker (1), or where the data ends or a pixel
// would fall outside its row, the picture or the buffer (0).
int32_t DecodeRunLength8(const uint8_t* picture, size_t length, const BmpInfo& info,
                         const ColourTable& table, uint8_t* buffer, size_t rowLength,
                         size_t bufferSize) {
    // Each pair read advances x or y by at most 255, so neither can wrap.
    uint64_t x = 0;
    uint64_t y = 0;
    size_t pos = info.pixelOffset;
    auto put = [&](size_t index) {
        // A run that leaves its row would land in the next one: damage.
        if (x >= static_cast<uint64_t>(info.width) || y >= static_cast<uint64_t>(info.height))
            return false;
        uint64_t at = y * rowLength + 3 * x;
        if (at >= bufferSize || bufferSize - at < 3) return false;
        PutColour(buffer + at, table, index);
        ++x;
        return true;
    };
    while (pos <= length && length - pos >= 2) {
        uint8_t count = picture[pos];
        uint8_t value = picture[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                if (!put(value)) return 0;
            }
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return 1;
        } else if (value == 2) {
            if (length - pos < 2) return 0;
            x += picture[pos];
            y += picture[pos + 1];
            pos += 2;
        } else {
            if (length - pos < value) return 0;
            for (int i = 0; i < value; ++i) {
                if (!put(picture[pos + i])) return 0;
            }
            pos += value + (value & 1);  // absolute runs end on a 16-bit boundary
        }
    }
    return 0;  // the data ended before the end marker
}

}  // namespace

int32_t IsBmpPicture(const uint8_t* picture, size_t length) {
    return picture && length >= 2 && picture[0] == 'B' && picture[1] == 'M';
}

int32_t ReadBmpHeader(const uint8_t* picture, size_t length, BmpInfo* info) {
    if (!info) return 0;
    *info = {};
    if (!IsBmpPicture(picture, length) || length < kFileHeaderSize + kMinInfoHeaderSize) return 0;

    uint32_t pixelOffset = ReadU32(picture + 10);
    uint32_t infoSize = ReadU32(picture + 14);
    int32_t width = static_cast<int32_t>(ReadU32(picture + 18));
    int32_t height = static_cast<int32_t>(ReadU32(picture + 22));
    uint32_t bits = ReadU16(picture + 28);
    int32_t compression = static_cast<int32_t>(ReadU32(picture + 30));

    // A shorter information header has its fields elsewhere.
    if (infoSize < kMinInfoHeaderSize || infoSize > length - kFileHeaderSize) return 0;
    // A negative height means rows stored top first, which is not read.
    if (width < 1 || width > kMaxBmpSide || height < 1 || height > kMaxBmpSide) return 0;
    if (!IsSupportedDepth(bits)) return 0;
    size_t headersEnd = kFileHeaderSize + infoSize;
    if (pixelOffset < headersEnd || pixelOffset > length) return 0;
    // 4 and 8-bit pixels need at least one colour table entry inside the data.
    if ((bits == 4 || bits == 8) && length - headersEnd < 4) return 0;

    size_t rowLength = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    bool plainRows =
        !(bits == 8 && compression == kRunLength8) && !(bits == 4 && compression == kRunLength4);
    if (plainRows && rowLength * static_cast<size_t>(height) > length - pixelOffset) return 0;

    info->width = width;
    info->height = height;
    info->bitsPerPixel = static_cast<int32_t>(bits);
    info->compression = compression;
    info->pixelOffset = pixelOffset;
    info->rowLength = rowLength;
    info->plainRows = plainRows;
    info->expandedRowLength = static_cast<size_t>(width) * 3 + (width & 3);
    info->expandedSize = info->expandedRowLength * (static_cast<size_t>(height) + 1);
    return 1;
}

int32_t ExpandPaletteBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                            size_t rowLength, size_t bufferSize) {
    if (!buffer) return 0;
    std::memset(buffer, 0, bufferSize);
    BmpInfo info;
    if (!ReadBmpHeader(picture, length, &info) || info.bitsPerPixel > 8) return 0;
    size_t width = static_cast<size_t>(info.width);
    size_t height = static_cast<size_t>(info.height);
    if (rowLength < width * 3) return 0;
    ColourTable table = FindColourTable(picture, length, info.bitsPerPixel);

    if (info.bitsPerPixel == 8 && info.compression == kRunLength8) {
        return DecodeRunLength8(picture, length, info, table, buffer, rowLength, bufferSize);
    }
    if (!info.plainRows) return 0;  // run-length 4-bit pictures are not expanded
    // Plain rows: the last one ends at (height - 1) * rowLength + width * 3.
    if ((height - 1) * rowLength + width * 3 > bufferSize) return 0;

    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = picture + info.pixelOffset + y * info.rowLength;
        uint8_t* out = buffer + y * rowLength;
        for (size_t x = 0; x < width; ++x, out += 3) {
            switch (info.bitsPerPixel) {
                case 1:
                    // The colour table is not used: 0 is black, 1 white.
                    if ((row[x >> 3] >> (7 - (x & 7))) & 1) out[0] = out[1] = out[2] = 255;
                    break;
                case 4:
                    PutColour(out, table, (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
                    break;
                default:
                    PutColour(out, table, row[x]);
                    break;
            }
        }
    }
    return 1;
}

// bmp: the BMP header and the expansion of 1, 4 and 8-bit pictures, and of
// 16 and 32-bit ones with channel masks, a row at a time.
#include "runtime/screen/bmp.h"

#include <bit>      // countr_zero, popcount
#include <cstdint>  // UINT64_MAX
#include <cstring>  // memcpy, memset

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;  // holds every field read here
constexpr int32_t kRunLength8 = 1;
constexpr int32_t kRunLength4 = 2;
constexpr int32_t kBitfields = 3;       // Huffman-coded under the 64-byte header
constexpr int32_t kAlphaBitfields = 6;  // the same with an alpha mask, not used
// The 64-byte header of the other lineage gives 3 and 4 other meanings
// (Huffman, 24-bit run-length), neither of which is read.
constexpr uint32_t kOtherLineageInfoSize = 64;
// The channel masks: red, green, blue, right after the 40 bytes of the
// information header (inside the longer headers).
constexpr size_t kMasksAt = kFileHeaderSize + 40;
constexpr size_t kMasksSize = 12;

uint32_t ReadU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool IsSupportedDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The compressions the reader expands; any other would show as noise.
bool IsExpandedCompression(int32_t compression, uint32_t bits, uint32_t infoSize) {
    switch (compression) {
        case 0:
            return true;
        case kRunLength8:
            return bits == 8;
        case kRunLength4:
            return bits == 4;
        case kBitfields:
        case kAlphaBitfields:
            return (bits == 16 || bits == 32) && infoSize != kOtherLineageInfoSize;
        default:  // JPEG, PNG and whatever else
            return false;
    }
}

// A channel mask inside the pixel: one run of at most 8 bits (none at all
// gives a channel that is always 0).
bool IsChannelMask(uint32_t mask, uint32_t bits) {
    if (bits == 16 && mask > 0xFFFF) return false;
    if (mask == 0) return true;
    uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0 && std::popcount(run) <= 8;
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
    if (!IsExpandedCompression(compression, bits, infoSize)) return 0;
    size_t headersEnd = kFileHeaderSize + infoSize;
    if (pixelOffset < headersEnd || pixelOffset > length) return 0;
    bool bitfields = compression == kBitfields || compression == kAlphaBitfields;
    uint32_t masks[3] = {};
    if (bitfields) {
        // The masks lie before the pixels, in the header or right after it.
        if (pixelOffset < kMasksAt + kMasksSize) return 0;
        for (int i = 0; i < 3; ++i) {
            masks[i] = ReadU32(picture + kMasksAt + 4 * i);
            if (!IsChannelMask(masks[i], bits)) return 0;
        }
        if ((masks[0] & masks[1]) | (masks[0] & masks[2]) | (masks[1] & masks[2])) return 0;
    }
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
    info->bitfields = bitfields;
    info->redMask = masks[0];
    info->greenMask = masks[1];
    info->blueMask = masks[2];
    info->pixelOffset = pixelOffset;
    info->rowLength = rowLength;
    info->plainRows = plainRows;
    info->expandedRowLength = static_cast<size_t>(width) * 3 + (width & 3);
    info->expandedSize = info->expandedRowLength * (static_cast<size_t>(height) + 1);
    return 1;
}

namespace {

// The colour table as far as the data holds it; 1-bit pictures are black and
// white whatever their table says.
void FillColours(BmpRowReader* reader) {
    const BmpInfo& info = reader->info;
    if (info.bitsPerPixel == 1) {
        std::memset(reader->colours[1], 255, 3);
        return;
    }
    size_t start = kFileHeaderSize + ReadU32(reader->picture + 14);
    size_t count = start < reader->length ? (reader->length - start) / 4 : 0;
    size_t wanted = size_t{1} << info.bitsPerPixel;
    if (count > wanted) count = wanted;
    for (size_t i = 0; i < count; ++i)
        std::memcpy(reader->colours[i], reader->picture + start + 4 * i, 3);
}

void SetChannel(BmpRowReader* reader, int channel, uint32_t mask) {
    if (mask == 0) return;  // the mask picks nothing: the channel stays 0
    reader->channelShift[channel] = static_cast<uint32_t>(std::countr_zero(mask));
    reader->channelUp[channel] = static_cast<uint32_t>(8 - std::popcount(mask));
}

void PutColour(const BmpRowReader& reader, uint8_t* out, size_t index) {
    std::memcpy(out, reader.colours[index], 3);
}

// One plain stored row into 24-bit pixels, for each depth.
void ExpandRow1(const BmpRowReader& reader, const uint8_t* stored, uint8_t* out, size_t width) {
    for (size_t x = 0; x < width; ++x)
        PutColour(reader, out + 3 * x, (stored[x >> 3] >> (7 - (x & 7))) & 1);
}

void ExpandRow4(const BmpRowReader& reader, const uint8_t* stored, uint8_t* out, size_t width) {
    for (size_t x = 0; x < width; ++x)
        PutColour(reader, out + 3 * x, (stored[x >> 1] >> (4 - 4 * (x & 1))) & 0x0F);
}

void ExpandRow8(const BmpRowReader& reader, const uint8_t* stored, uint8_t* out, size_t width) {
    for (size_t x = 0; x < width; ++x) PutColour(reader, out + 3 * x, stored[x]);
}

template <int Bytes>
void ExpandMaskedRow(const BmpRowReader& reader, const uint8_t* stored, uint8_t* out,
                     size_t width) {
    const uint32_t masks[3] = {reader.info.blueMask, reader.info.greenMask, reader.info.redMask};
    for (size_t x = 0; x < width; ++x) {
        uint32_t pixel = Bytes == 4 ? ReadU32(stored + 4 * x) : ReadU16(stored + 2 * x);
        for (int c = 0; c < 3; ++c) {
            out[3 * x + c] = static_cast<uint8_t>(((pixel & masks[c]) >> reader.channelShift[c])
                                                  << reader.channelUp[c]);
        }
    }
}

// Run-length 8 or 4-bit data, decoded up to the end of stored row `target`
// into `row` (that row's pixels; null once past the picture). At 4 bits a
// run's byte holds two indices used in turn, and an absolute run packs two
// indices a byte. Stops for good at the end marker, or where the data ends or
// a pixel would fall outside its row or the picture: a run that leaves its
// row would land in the next one, which is damage.
void DecodeRunLength(BmpRowReader* reader, uint64_t target, uint8_t* row) {
    const uint8_t* picture = reader->picture;
    size_t length = reader->length;
    const BmpInfo& info = reader->info;
    bool nibbles = info.bitsPerPixel == 4;
    // Index i of an absolute run's bytes.
    auto indexAt = [nibbles](const uint8_t* bytes, int i) -> size_t {
        if (!nibbles) return bytes[i];
        uint8_t byte = bytes[i >> 1];
        return (i & 1) ? byte & 0x0F : byte >> 4;
    };
    auto put = [&](size_t index) {
        if (reader->x >= static_cast<uint64_t>(info.width) ||
            reader->y >= static_cast<uint64_t>(info.height) || !row)
            return false;
        PutColour(*reader, row + 3 * reader->x, index);
        ++reader->x;
        return true;
    };
    auto stop = [reader](int32_t how) { reader->stopped = how; };
    // Each pair read advances x or y by at most 255, so neither can wrap.
    size_t& pos = reader->position;
    while (!reader->stopped && reader->y <= target) {
        if (pos > length || length - pos < 2) return stop(-1);  // no end marker
        uint8_t count = picture[pos];
        uint8_t value = picture[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                size_t at = nibbles ? ((i & 1) ? value & 0x0F : value >> 4) : value;
                if (!put(at)) return stop(-1);
            }
        } else if (value == 0) {
            reader->x = 0;
            ++reader->y;
        } else if (value == 1) {
            return stop(1);
        } else if (value == 2) {
            if (length - pos < 2) return stop(-1);
            reader->x += picture[pos];
            reader->y += picture[pos + 1];
            pos += 2;
        } else {
            size_t bytes = nibbles ? (value + 1u) / 2 : value;
            if (length - pos < bytes) return stop(-1);
            for (int i = 0; i < value; ++i) {
                if (!put(indexAt(picture + pos, i))) return stop(-1);
            }
            pos += bytes + (bytes & 1);  // absolute runs end on a 16-bit boundary
        }
    }
}

// Expands every row into the caller's buffer; `wanted` says which pictures
// the caller takes.
int32_t ExpandInto(const uint8_t* picture, size_t length, uint8_t* buffer, size_t rowLength,
                   size_t bufferSize, bool (*wanted)(const BmpInfo&)) {
    if (!buffer) return 0;
    std::memset(buffer, 0, bufferSize);
    BmpRowReader reader;
    if (!StartBmpRows(picture, length, &reader) || !wanted(reader.info)) return 0;
    size_t width = static_cast<size_t>(reader.info.width);
    size_t height = static_cast<size_t>(reader.info.height);
    if (rowLength < width * 3 || (height - 1) * rowLength + width * 3 > bufferSize) return 0;
    for (size_t y = 0; y < height; ++y) ReadBmpRow(&reader, buffer + y * rowLength);
    return FinishBmpRows(&reader);
}

}  // namespace

int32_t StartBmpRows(const uint8_t* picture, size_t length, BmpRowReader* reader) {
    if (!reader) return 0;
    *reader = {};
    BmpInfo info;
    if (!ReadBmpHeader(picture, length, &info) || (info.bitsPerPixel > 8 && !info.bitfields))
        return 0;
    reader->picture = picture;
    reader->length = length;
    reader->info = info;
    reader->position = info.pixelOffset;
    if (info.bitfields) {
        SetChannel(reader, 0, info.blueMask);
        SetChannel(reader, 1, info.greenMask);
        SetChannel(reader, 2, info.redMask);
    } else {
        FillColours(reader);
    }
    return 1;
}

void ReadBmpRow(BmpRowReader* reader, uint8_t* row) {
    const BmpInfo& info = reader->info;
    if (!row || reader->nextRow >= info.height) return;
    size_t width = static_cast<size_t>(info.width);
    int32_t y = reader->nextRow++;
    std::memset(row, 0, width * 3);
    if (!info.plainRows) return DecodeRunLength(reader, static_cast<uint64_t>(y), row);
    const uint8_t* stored =
        reader->picture + info.pixelOffset + static_cast<size_t>(y) * info.rowLength;
    switch (info.bitsPerPixel) {
        case 1:
            return ExpandRow1(*reader, stored, row, width);
        case 4:
            return ExpandRow4(*reader, stored, row, width);
        case 8:
            return ExpandRow8(*reader, stored, row, width);
        case 16:
            return ExpandMaskedRow<2>(*reader, stored, row, width);
        default:
            return ExpandMaskedRow<4>(*reader, stored, row, width);
    }
}

int32_t FinishBmpRows(BmpRowReader* reader) {
    if (reader->nextRow < reader->info.height) return 0;
    if (reader->info.plainRows) return 1;
    // What follows the last row may still hold the end marker, or damage.
    DecodeRunLength(reader, UINT64_MAX, nullptr);
    return reader->stopped == 1;
}

int32_t ExpandPaletteBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                            size_t rowLength, size_t bufferSize) {
    return ExpandInto(picture, length, buffer, rowLength, bufferSize,
                      [](const BmpInfo& info) { return info.bitsPerPixel <= 8; });
}

int32_t ExpandBitfieldBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                             size_t rowLength, size_t bufferSize) {
    return ExpandInto(picture, length, buffer, rowLength, bufferSize,
                      [](const BmpInfo& info) { return info.bitfields != 0; });
}

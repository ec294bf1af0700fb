// The PNG decoder through the decoder registry, as the sprite loader uses it:
// FindImageDecoder on the bytes with their true length, the size, a buffer of
// pitch * (height + 1) bytes and DecodeImage; the bytes between rows must stay
// as they were. Each input is tried as it is and again with the check sums of
// its chunks made right, so that changed bytes reach the decoding and not only
// the check-sum test. As in the loader, a picture is decoded only when it
// stays within the picture limit (the fuzzing one, at 32 bits, the most bytes
// a pixel); otherwise its decoding is abandoned, as the loader abandons it.
#include <zlib.h>  // crc32

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_limits.h"
#include "runtime/imagedecoder/imagedecoder.h"

namespace {

constexpr uint8_t kFill = 0xA5;

uint32_t ReadBigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Rewrites the check sum of every whole chunk after the signature.
bool MendChunkSums(std::vector<uint8_t>& bytes) {
    bool changed = false;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        size_t length = ReadBigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) break;
        uint32_t sum =
            static_cast<uint32_t>(crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4)));
        uint8_t* stored = &bytes[at + 8 + length];
        if (ReadBigEndian(stored) != sum) {
            for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
            changed = true;
        }
        at += length + 12;
    }
    return changed;
}

void Decode(const std::vector<uint8_t>& bytes) {
    int32_t answer = FindImageDecoder(bytes.data(), bytes.size());
    if (!answer) return;
    size_t width = static_cast<size_t>(GetDecodedImageWidth());
    size_t height = static_cast<size_t>(GetDecodedImageHeight());
    size_t rowBytes = width * (answer == 2 ? 4 : 3);
    // A pitch longer than a row, so that writes between rows are seen.
    size_t pitch = rowBytes + 3;
    if (width == 0 || height == 0 || 4 * width * height > kFuzzPictureBytes) {
        DecodeImage(nullptr, 0, 0);
        return;
    }
    std::vector<uint8_t> buffer(pitch * (height + 1), kFill);
    DecodeImage(buffer.data(), static_cast<int32_t>(pitch), 0);
    for (size_t y = 0; y <= height; ++y) {
        size_t from = y < height ? y * pitch + rowBytes : y * pitch;
        for (size_t i = from; i < (y + 1) * pitch; ++i) {
            if (buffer[i] != kFill) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ResetImageDecoders();
    if (!RegisterPngDecoder()) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copies of exactly the input's size, so that any read past it is seen.
    std::vector<uint8_t> bytes(data, data + size);
    Decode(bytes);
    if (MendChunkSums(bytes)) Decode(bytes);
    return 0;
}

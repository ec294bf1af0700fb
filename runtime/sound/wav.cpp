// wav: reading RIFF WAV data in place.
//
// Layout: "RIFF", its size, a form type (not read), then "fmt " at byte 12
// with the format body, then chunks of id, size and body up to "data". Chunks
// are walked by 8 + size bytes, with no pad byte after an odd size.
#include "runtime/sound/wav.h"

#include <cstring>  // memcmp

#include "platform/audio/audio.h"  // IsOneFrameBlock

namespace {

constexpr size_t kRiffHeader = 12;   // "RIFF", size, form type
constexpr size_t kChunkHeader = 8;   // id, size
constexpr size_t kRiffSizeBase = 8;  // the RIFF size counts from here

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The extensible body: the PCM fields, the extension's size (22 or more),
// the valid bits of a sample, the channel mask and the sub-format's 16 bytes.
constexpr size_t kExtensibleBody = 40;
constexpr uint16_t kExtensionSize = 22;
// The sub-format that says PCM, as its 16 bytes are stored.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Many tools write 16-bit stereo PCM in the extensible form: it is PCM when
// its sub-format says so and its valid bits fit in its samples. The tag of
// any other extensible body stays, and the sound device refuses it.
uint16_t PlainTag(const uint8_t* body, size_t size) {
    uint16_t tag = Read16(body);
    if (tag != kFormatExtensible || size < kExtensibleBody) return tag;
    uint16_t validBits = Read16(body + 18);
    if (Read16(body + 16) < kExtensionSize || validBits > Read16(body + 14)) return tag;
    return std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) == 0 ? kFormatPcm : tag;
}

// A format whose frames the buffer could not step through: no channels, no
// rate, or a block that is not one sample of each channel.
bool IsPlayableFormat(const WavFormat& f) {
    return f.channels != 0 && f.samplesPerSecond != 0 &&
           platform::IsOneFrameBlock(f.blockAlign, f.channels, f.bitsPerSample);
}

}  // namespace

WavResult ReadWav(const uint8_t* data, size_t length, WavData* wav) {
    if (!data) return WavResult::Refused;
    bool lengthKnown = length != 0;
    if (lengthKnown && length < 4) return WavResult::NotRiff;
    if (!IsId(data, "RIFF")) return WavResult::NotRiff;
    if (lengthKnown && length < kRiffHeader + kChunkHeader) return WavResult::Refused;

    // Everything after the RIFF header must lie inside both bounds.
    size_t end = kRiffSizeBase + size_t{Read32(data + 4)};
    if (lengthKnown && length < end) end = length;
    if (end < kRiffHeader + kChunkHeader) return WavResult::Refused;

    if (!IsId(data + kRiffHeader, "fmt ")) return WavResult::Refused;
    size_t formatSize = Read32(data + kRiffHeader + 4);
    size_t position = kRiffHeader + kChunkHeader;
    if (formatSize < kWavFormatBodyMinimum || formatSize > end - position)
        return WavResult::Refused;
    const uint8_t* body = data + position;
    WavFormat format{PlainTag(body, formatSize), Read16(body + 2),  Read32(body + 4),
                     Read32(body + 8),           Read16(body + 12), Read16(body + 14)};
    if (!IsPlayableFormat(format)) return WavResult::Refused;
    position += formatSize;

    // A walk that reaches the end without "data" fails as a missing chunk.
    while (end - position >= kChunkHeader) {
        const uint8_t* chunk = data + position;
        uint32_t size = Read32(chunk + 4);
        size_t remaining = end - position - kChunkHeader;
        if (IsId(chunk, "data")) {
            if (size > remaining) return WavResult::Refused;
            *wav = WavData{format, chunk + kChunkHeader, size};
            return WavResult::Read;
        }
        if (size > remaining) return WavResult::Refused;
        position += kChunkHeader + size;
    }
    return WavResult::Refused;
}

/*
 * Checks ReadWav against RIFF images built in memory. It must find the format and point at the
 * samples in place, turn only well-formed extensible PCM into plain PCM, accept chunk walks it can
 * complete, refuse malformed images, and return NotRiff for input without the RIFF tag. A length
 * of 0 means the length is unknown, and then the RIFF size field is the only bound on the walk.
 * ReadBoth runs one image both ways, so a single case covers both the bounded and the unbounded
 * reader.
 */
#include "runtime/sound/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/sound/wav_builder.h"

namespace {

using namespace wavtest;

// Four 16-bit samples make 8 data bytes, which is why the tests expect a byteCount of 8. The first
// sample, 100, is checked through wav.samples[0] as proof that the pointer lands on the data.
const std::vector<int16_t> kSamples{100, -200, 300, -400};

// Reads with the true length and, for the unknown-length form, from a copy of
// exactly the data's size so that ASan sees any read past it.
WavResult ReadBoth(const std::vector<uint8_t>& bytes, WavData* wav, WavResult* unknown) {
    std::vector<uint8_t> copy(bytes);
    // The unknown-length read fills a separate record, so only the sized read decides what *wav
    // holds.
    WavData other{};
    *unknown = ReadWav(copy.data(), 0, &other);
    return ReadWav(bytes.data(), bytes.size(), wav);
}

TEST(WavReader, FindsTheFormatAndTheSamplesInPlace) {
    // An 8-bit stereo format gives a block alignment of 2 * 8 / 8 = 2 and an average rate of 44100
    // * 2 = 88200. The samples start at 12 (RIFF, size, form) + 8 + 16 (fmt header and body) + 8
    // (data header) = 44.
    std::vector<uint8_t> bytes = Riff({FmtChunk(2, 44100, 8), DataChunk(kSamples)});
    WavData wav{};
    ASSERT_EQ(ReadWav(bytes.data(), bytes.size(), &wav), WavResult::Read);
    EXPECT_EQ(wav.format.formatTag, 1);
    EXPECT_EQ(wav.format.channels, 2);
    EXPECT_EQ(wav.format.samplesPerSecond, 44100u);
    EXPECT_EQ(wav.format.averageBytesPerSecond, 88200u);
    EXPECT_EQ(wav.format.blockAlign, 2);
    EXPECT_EQ(wav.format.bitsPerSample, 8);
    // The samples pointer points into the caller's buffer, not into a copy.
    EXPECT_EQ(wav.samples, bytes.data() + 44);
    EXPECT_EQ(wav.byteCount, 8u);
}

TEST(WavReader, ExtensiblePcmIsReadAsPcm) {
    // The extensible form of 16-bit stereo: the extension's size, the valid
    // bits, the channel mask, then the sub-format.
    auto extensible = [](uint16_t extension, uint16_t validBits, uint8_t subFormat) {
        Chunk fmt = FmtChunk(2, 44100, 16);
        // Overwrites the format tag with 0xFFFE, stored little-endian, so the reader must look at
        // the extension.
        fmt.body[0] = 0xFE;
        fmt.body[1] = 0xFF;
        Put16(fmt.body, extension);
        Put16(fmt.body, validBits);
        Put32(fmt.body, 3);  // front left and right
        // The first byte is the case's sub-format value. The other fifteen bytes go in unchanged.
        const uint8_t rest[16] = {subFormat, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80,      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.body.insert(fmt.body.end(), rest, rest + 16);
        return fmt;
    };
    Chunk cut = extensible(22, 16, 1);
    // The full body is 16 + 2 + 2 + 2 + 4 + 16 = 42 bytes. Cutting it to 24 keeps everything
    // through the channel mask but drops the sub-format, while the extension size still claims 22
    // bytes.
    cut.body.resize(24);
    struct Case {
        const char* name;
        Chunk fmt;
        uint16_t tag;
    };
    // Each rejected variant still reads as Read but keeps tag 0xFFFE. Only a sub-format of 1 with
    // valid bits of at most 16 and a whole 22-byte extension becomes tag 1.
    const Case cases[] = {
        {"PCM", extensible(22, 16, 1), 1},
        {"PCM with fewer valid bits", extensible(22, 12, 1), 1},
        {"floating point", extensible(22, 16, 3), 0xFFFE},
        {"more valid bits than the samples hold", extensible(22, 24, 1), 0xFFFE},
        {"an extension too short for the sub-format", extensible(0, 16, 1), 0xFFFE},
        {"a body without the sub-format", cut, 0xFFFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Riff({c.fmt, DataChunk(kSamples)});
        WavData wav{};
        ASSERT_EQ(ReadWav(bytes.data(), bytes.size(), &wav), WavResult::Read);
        EXPECT_EQ(wav.format.formatTag, c.tag);
        EXPECT_EQ(wav.format.channels, 2);
        EXPECT_EQ(wav.byteCount, 8u);
    }
}

TEST(WavReader, ReadsWhatTheWalkAllows) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Chunk list{"LIST", {'I', 'N', 'F', 'O', 'x', 'y'}, std::nullopt};
    Chunk fact{"fact", {4, 0, 0, 0}, std::nullopt};
    Chunk longFmt = FmtChunk();
    // An 18-byte fmt body: the 16 PCM bytes plus a zero extension size.
    longFmt.body.insert(longFmt.body.end(), {0, 0});  // the extension size
    const Case cases[] = {
        {"list and fact chunks before data", Riff({FmtChunk(), list, fact, DataChunk(kSamples)})},
        {"any form type", Riff({FmtChunk(), DataChunk(kSamples)}, "ABCD")},
        {"an 18-byte format body", Riff({longFmt, DataChunk(kSamples)})},
        {"bytes after the RIFF",
         [] {
             std::vector<uint8_t> b = MonoWav(kSamples);
             // The RIFF size still covers only the sound, so these 10 bytes lie outside it.
             b.insert(b.end(), 10, 0xEE);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData wav{};
        WavResult unknown;
        ASSERT_EQ(ReadBoth(c.bytes, &wav, &unknown), WavResult::Read);
        EXPECT_EQ(unknown, WavResult::Read);
        EXPECT_EQ(wav.byteCount, 8u);
        EXPECT_EQ(wav.samples[0], 100);
        EXPECT_EQ(wav.format.channels, 1);
    }
}

TEST(WavReader, RefusesWhatCannotBeRead) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto fmtSized = [](uint32_t size) {
        Chunk c = FmtChunk();
        c.size = size;
        return c;
    };
    auto truncated = [](std::vector<uint8_t> b, size_t cut) {
        b.resize(b.size() - cut);
        return b;
    };
    Chunk hugeData = DataChunk(kSamples);
    // A data size far larger than the bytes that follow it.
    hugeData.size = 0xFFFFFFF0u;
    // The claimed size carries the LIST chunk past the end of the buffer, so the data chunk after
    // it cannot be reached.
    Chunk hugeList{"LIST", {1, 2}, 0xFFFFFFFFu};
    Chunk fmt14 = FmtChunk();
    // A 14-byte body stops before the bits-per-sample field.
    fmt14.body.resize(14);
    std::vector<uint8_t> whole = MonoWav(kSamples);
    const Case cases[] = {
        {"a chunk before fmt", Riff({{"LIST", {}, std::nullopt}, FmtChunk(), DataChunk(kSamples)})},
        {"no data chunk", Riff({FmtChunk(), {"LIST", {1, 2, 3, 4}, std::nullopt}})},
        {"data larger than what remains", Riff({FmtChunk(), hugeData})},
        {"a chunk running past the end", Riff({FmtChunk(), hugeList, DataChunk(kSamples)})},
        {"data beyond the RIFF size", Riff({FmtChunk(), DataChunk(kSamples)}, "WAVE", 24 + 4)},
        {"data cut short", truncated(whole, 2)},
        {"data header cut short", truncated(whole, 8 + 4)},
        {"header only", truncated(whole, whole.size() - 12)},
        {"RIFF and one byte", truncated(whole, whole.size() - 5)},
        {"a format body past the end", Riff({fmtSized(1000)})},
        {"a 14-byte format body", Riff({fmt14, DataChunk(kSamples)})},
        {"zero channels", Riff({FmtChunk(0, 22050, 16, 2), DataChunk(kSamples)})},
        {"zero rate", Riff({FmtChunk(1, 0), DataChunk(kSamples)})},
        {"a block alignment of 4 for mono 16-bit",
         Riff({FmtChunk(1, 22050, 16, 4), DataChunk(kSamples)})},
        {"a block alignment of 1 for stereo 8-bit",
         Riff({FmtChunk(2, 22050, 8, 1), DataChunk(kSamples)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData wav{};
        // With the RIFF size still claiming the whole, a cut buffer can only
        // be read safely with its length.
        EXPECT_EQ(ReadWav(c.bytes.data(), c.bytes.size(), &wav), WavResult::Refused);
    }
}

// Without a length the RIFF size is the only bound: a "data" chunk that lies
// beyond it is never reached.
TEST(WavReader, WithoutALengthTheRiffSizeBoundsTheWalk) {
    // A RIFF size of 36 is 4 (form) + 24 (fmt) + 12 (LIST), so it ends just before the data chunk
    // that is present in the buffer.
    std::vector<uint8_t> bytes =
        Riff({FmtChunk(), {"LIST", {1, 2, 3, 4}, std::nullopt}, DataChunk(kSamples)}, "WAVE", 36);
    WavData wav{};
    EXPECT_EQ(ReadWav(bytes.data(), 0, &wav), WavResult::Refused);
    // The copy ends at byte 8 + 36. A walk that went past the RIFF size would read outside this
    // allocation.
    std::vector<uint8_t> exact(bytes.begin(), bytes.begin() + 8 + 36);
    EXPECT_EQ(ReadWav(exact.data(), 0, &wav), WavResult::Refused);
    // A size of 11 leaves no room for the form type and one 8-byte chunk header (12 bytes).
    std::vector<uint8_t> tooSmall = Riff({FmtChunk(), DataChunk(kSamples)}, "WAVE", 11);
    EXPECT_EQ(ReadWav(tooSmall.data(), 0, &wav), WavResult::Refused);
}

TEST(WavReader, LeavesDataThatIsNotRiffToTheDecoders) {
    WavData wav{};
    std::vector<uint8_t> riffx = MonoWav(kSamples);
    // "RIFX" differs only in its last tag byte and must still be passed on.
    riffx[3] = 'X';
    EXPECT_EQ(ReadWav(riffx.data(), riffx.size(), &wav), WavResult::NotRiff);
    EXPECT_EQ(ReadWav(riffx.data(), 0, &wav), WavResult::NotRiff);
    // Three bytes cannot hold the four-byte tag.
    const uint8_t shortRiff[] = {'R', 'I', 'F'};
    EXPECT_EQ(ReadWav(shortRiff, sizeof shortRiff, &wav), WavResult::NotRiff);
    // A null pointer is refused, not passed on as NotRiff.
    EXPECT_EQ(ReadWav(nullptr, 10, &wav), WavResult::Refused);
}

}  // namespace

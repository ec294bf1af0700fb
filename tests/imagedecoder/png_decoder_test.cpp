// The PNG decoder through the decoder registry: every colour type at its bit
// depths, interlaced and not, the memory and file forms, and damaged data.
#include <dirent.h>  // counting the open files
#include <unistd.h>  // unlink

#include <zlib.h>  // crc32

#include <algorithm>  // equal
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "runtime/imagedecoder/imagedecoder.h"
#include "tests/imagedecoder/png_fixture.h"
#include "tests/runtime_fixture.h"

namespace {

constexpr uint8_t kUntouched = 0xCD;

uint8_t To8Bits(uint16_t value, int depth) {
    if (depth == 16) return static_cast<uint8_t>(value >> 8);
    return static_cast<uint8_t>(value * 255 / ((1 << depth) - 1));
}

// What the decoder must deliver for pixel (x, y): blue, green, red and, for
// the colour types with alpha, alpha.
std::vector<uint8_t> ExpectedPixel(const PngPicture& picture, uint32_t x, uint32_t y) {
    int channels = PngChannels(picture.colourType);
    const uint16_t* s = &picture.samples[(static_cast<size_t>(y) * picture.width + x) * channels];
    int d = picture.bitDepth;
    switch (picture.colourType) {
        case PNG_COLOR_TYPE_GRAY: {
            uint8_t g = To8Bits(s[0], d);
            return {g, g, g};
        }
        case PNG_COLOR_TYPE_RGB:
            return {To8Bits(s[2], d), To8Bits(s[1], d), To8Bits(s[0], d)};
        case PNG_COLOR_TYPE_PALETTE: {
            png_color c = picture.palette[s[0]];
            return {c.blue, c.green, c.red};
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA: {
            uint8_t g = To8Bits(s[0], d);
            return {g, g, g, To8Bits(s[1], d)};
        }
        default:
            return {To8Bits(s[2], d), To8Bits(s[1], d), To8Bits(s[0], d), To8Bits(s[3], d)};
    }
}

// Decodes through the registry into rows of `pitch` bytes (pre-filled with
// kUntouched); the answer of FindImageDecoder and the result of DecodeImage
// come back too.
struct Decoded {
    int32_t answer = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t result = 0;
    std::vector<uint8_t> buffer;
};

Decoded DecodeFrom(int32_t answer, int32_t extraPitch) {
    Decoded out;
    out.answer = answer;
    if (!answer) return out;
    out.width = GetDecodedImageWidth();
    out.height = GetDecodedImageHeight();
    int32_t pitch = out.width * (answer == 2 ? 4 : 3) + extraPitch;
    out.buffer.assign(static_cast<size_t>(pitch) * out.height, kUntouched);
    out.result = DecodeImage(out.buffer.data(), pitch, 0);
    return out;
}

Decoded DecodeMemory(const std::vector<uint8_t>& data, int32_t extraPitch = 0) {
    return DecodeFrom(FindImageDecoder(data.data(), data.size()), extraPitch);
}

void ExpectPixels(const PngPicture& picture, const Decoded& decoded, int32_t extraPitch) {
    int32_t bytes = (picture.colourType & PNG_COLOR_MASK_ALPHA) ? 4 : 3;
    ASSERT_EQ(decoded.answer, bytes == 4 ? 2 : 1);
    ASSERT_EQ(decoded.width, static_cast<int32_t>(picture.width));
    ASSERT_EQ(decoded.height, static_cast<int32_t>(picture.height));
    EXPECT_EQ(decoded.result, 1);
    size_t pitch = picture.width * bytes + extraPitch;
    int wrong = 0;
    for (uint32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = decoded.buffer.data() + y * pitch;
        for (uint32_t x = 0; x < picture.width; ++x) {
            std::vector<uint8_t> got(row + x * bytes, row + (x + 1) * bytes);
            if (got != ExpectedPixel(picture, x, y) && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
        for (size_t i = picture.width * bytes; i < pitch; ++i) {
            ASSERT_EQ(row[i], kUntouched) << "between rows " << y << " and " << y + 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

int CountOpenFiles() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir && readdir(dir)) ++count;
    if (dir) closedir(dir);
    return count;
}

std::string WriteTempFile(const std::vector<uint8_t>& bytes) {
    char name[] = "/tmp/rockhail-png-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return name;
}

class PngDecoderTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(RegisterPngDecoder());
    }
};

struct Kind {
    int colourType;
    int bitDepth;
};

TEST_F(PngDecoderTest, EveryColourTypeAndDepthInterlacedOrNot) {
    const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
                          {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
                          {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_RGB, 8},
                          {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_PALETTE, 1},
                          {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},
                          {PNG_COLOR_TYPE_PALETTE, 8},     {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB_ALPHA, 8},
                          {PNG_COLOR_TYPE_RGB_ALPHA, 16}};
    for (const Kind& kind : kinds) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "colour type " << kind.colourType << ", " << kind.bitDepth << " bits"
                         << (interlaced ? ", interlaced" : ""));
            // Odd sizes, so that every interlace pass has partial blocks.
            PngPicture picture = MakePngPicture(kind.colourType, kind.bitDepth, 13, 11, interlaced);
            std::vector<uint8_t> data = WritePng(picture);
            ASSERT_FALSE(data.empty());
            // A pitch longer than the row: the bytes between rows stay as they were.
            ExpectPixels(picture, DecodeMemory(data, 7), 7);
        }
    }
}

TEST_F(PngDecoderTest, TransparencyChunksAddNoChannel) {
    PngPicture palette = MakePngPicture(PNG_COLOR_TYPE_PALETTE, 4, 9, 5, false);
    palette.paletteAlpha = {0, 128, 255, 7};
    ExpectPixels(palette, DecodeMemory(WritePng(palette)), 0);

    for (int depth : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(testing::Message() << "gray " << depth << " bits with a colour key");
        PngPicture gray = MakePngPicture(PNG_COLOR_TYPE_GRAY, depth, 9, 5, depth == 2);
        gray.grayKey = true;
        gray.grayKeyValue = 1;
        ExpectPixels(gray, DecodeMemory(WritePng(gray)), 0);
    }
}

TEST_F(PngDecoderTest, OneBitGrayIsBlackOrWhite) {
    PngPicture picture = MakePngPicture(PNG_COLOR_TYPE_GRAY, 1, 10, 2, false);
    Decoded decoded = DecodeMemory(WritePng(picture));
    ASSERT_EQ(decoded.answer, 1);
    for (uint8_t byte : decoded.buffer) EXPECT_TRUE(byte == 0 || byte == 255) << int{byte};
}

TEST_F(PngDecoderTest, FileFormEqualsMemoryForm) {
    PngPicture picture = MakePngPicture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 6, 4, true);
    std::vector<uint8_t> data = WritePng(picture);
    std::string name = WriteTempFile(data);
    int filesBefore = CountOpenFiles();

    Decoded fromFile = DecodeFrom(FindImageDecoder(name.c_str()), 0);
    EXPECT_EQ(CountOpenFiles(), filesBefore);  // closed by DecodeImage
    ExpectPixels(picture, fromFile, 0);
    EXPECT_EQ(fromFile.buffer, DecodeMemory(data).buffer);

    // A file no decoder takes, and one that does not exist, leave nothing open.
    std::string text = WriteTempFile({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '\n'});
    EXPECT_EQ(FindImageDecoder(text.c_str()), 0);
    EXPECT_EQ(FindImageDecoder("/nonexistent/picture.png"), 0);
    EXPECT_EQ(CountOpenFiles(), filesBefore);
    // A file accepted and never decoded is closed by the next find.
    EXPECT_EQ(FindImageDecoder(name.c_str()), 2);
    EXPECT_EQ(CountOpenFiles(), filesBefore + 1);
    EXPECT_EQ(FindImageDecoder(text.c_str()), 0);
    EXPECT_EQ(CountOpenFiles(), filesBefore);
    unlink(name.c_str());
    unlink(text.c_str());
}

TEST_F(PngDecoderTest, RefusesWhatIsNotPng) {
    std::vector<uint8_t> data = WritePng(MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 3, 3, false));
    std::vector<uint8_t> badSignature = data;
    badSignature[1] = 'Q';
    EXPECT_EQ(FindImageDecoder(badSignature.data(), badSignature.size()), 0);
    EXPECT_EQ(FindImageDecoder(data.data(), 7), 0);  // shorter than the signature
    EXPECT_EQ(FindImageDecoder(nullptr, 100), 0);
    // Nothing is current after a refusal.
    EXPECT_EQ(GetDecodedImageWidth(), 0);
    uint8_t pixel[4] = {};
    EXPECT_EQ(DecodeImage(pixel, 3, 0), 0);
}

TEST_F(PngDecoderTest, DamagedHeaderIsRefused) {
    std::vector<uint8_t> data = WritePng(MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 3, 3, false));
    std::vector<uint8_t> badCrc = data;
    badCrc[29] ^= 1;  // the last byte of IHDR's CRC
    EXPECT_EQ(FindImageDecoder(badCrc.data(), badCrc.size()), 0);
    std::vector<uint8_t> badDepth = data;
    badDepth[24] = 3;  // no colour type has 3-bit samples
    EXPECT_EQ(FindImageDecoder(badDepth.data(), badDepth.size()), 0);
}

TEST_F(PngDecoderTest, EveryTruncationStopsAtTheEndOfTheData) {
    PngPicture picture = MakePngPicture(PNG_COLOR_TYPE_PALETTE, 8, 12, 9, true);
    picture.imageChunkSize = 64;
    std::vector<uint8_t> data = WritePng(picture);
    Decoded whole = DecodeMemory(data);
    ExpectPixels(picture, whole, 0);
    const size_t endChunk = 12;  // IEND is not read: the picture is whole before it
    for (size_t length = 0; length < data.size(); ++length) {
        SCOPED_TRACE(testing::Message() << length << " of " << data.size() << " bytes");
        // A block of exactly this length, so that reading beyond it is caught.
        std::vector<uint8_t> cut(data.begin(), data.begin() + length);
        Decoded decoded = DecodeMemory(cut);
        if (!decoded.answer) continue;  // the header is incomplete
        if (length < data.size() - endChunk) {
            EXPECT_EQ(decoded.result, 0);
        } else {
            EXPECT_EQ(decoded.buffer, whole.buffer);
        }
    }
}

TEST_F(PngDecoderTest, DamagedImageDataStopsDecodingAndKeepsUnreachedRows) {
    PngPicture picture = MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 40, 40, false);
    picture.imageChunkSize = 256;
    std::vector<uint8_t> data = WritePng(picture);
    Decoded whole = DecodeMemory(data);
    ExpectPixels(picture, whole, 0);
    // Cut after a few chunks of image data: the first rows arrive, the last
    // keep what the buffer held.
    data.resize(data.size() / 2);
    Decoded decoded = DecodeMemory(data);
    ASSERT_EQ(decoded.answer, 1);
    EXPECT_EQ(decoded.result, 0);
    size_t rowBytes = 40 * 3;
    EXPECT_TRUE(
        std::equal(whole.buffer.begin(), whole.buffer.begin() + rowBytes, decoded.buffer.begin()));
    EXPECT_EQ(std::vector<uint8_t>(decoded.buffer.end() - rowBytes, decoded.buffer.end()),
              std::vector<uint8_t>(rowBytes, kUntouched));

    // A flipped bit in the image data is caught by its chunk's check sum.
    data = WritePng(picture);
    data[100] ^= 0x10;
    decoded = DecodeMemory(data);
    ASSERT_EQ(decoded.answer, 1);
    EXPECT_EQ(decoded.result, 0);
}

// The process's peak resident size (Linux's VmHWM), and its reset.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

size_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            size_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// The picture with a chunk right after its header: the length it declares,
// its type and the bytes that follow, with a check sum when asked.
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& png, uint32_t declared, const char* type,
                               const std::vector<uint8_t>& body, bool sum) {
    const size_t afterHeader = 8 + 12 + 13;
    std::string chunk;
    for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(declared >> shift);
    chunk.append(type, 4);
    chunk.append(body.begin(), body.end());
    if (sum) {
        auto* bytes = reinterpret_cast<const Bytef*>(chunk.data());
        uLong crc = crc32(crc32(0, nullptr, 0), bytes + 4, static_cast<uInt>(chunk.size() - 4));
        for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(crc >> shift);
        chunk.append(png.begin() + afterHeader, png.end());
    }
    std::string out(png.begin(), png.begin() + afterHeader);
    out += chunk;
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST_F(PngDecoderTest, AChunkDeclaringGigabytesCostsNothing) {
    // A 1 x 1 gray picture whose header is followed by a chunk that says it
    // holds 2 GB, and 40 bytes: it is refused without the 2 GB being taken.
    PngPicture picture = MakePngPicture(PNG_COLOR_TYPE_GRAY, 8, 1, 1, false);
    std::vector<uint8_t> small = WritePng(picture);
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "iCCP"}) {
        SCOPED_TRACE(type);
        std::vector<uint8_t> data =
            WithChunk(small, 0x7A000000, type, std::vector<uint8_t>(40, 'a'), false);
        ResetPeakResident();
        size_t before = PeakResidentBytes();
        Decoded decoded = DecodeMemory(data);
        EXPECT_FALSE(decoded.answer && decoded.result);
        EXPECT_LT(PeakResidentBytes() - before, size_t{64} << 20);
    }
    // A text chunk of a real 200 KB is read past, and the picture shows.
    std::vector<uint8_t> text(200000, 'x');
    std::memcpy(text.data(), "Comment", 8);
    ExpectPixels(picture, DecodeMemory(WithChunk(small, text.size(), "tEXt", text, true)), 0);
}

TEST_F(PngDecoderTest, AShortPitchIsRefused) {
    std::vector<uint8_t> data = WritePng(MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 4, 2, false));
    ASSERT_EQ(FindImageDecoder(data.data(), data.size()), 1);
    std::vector<uint8_t> buffer(24, kUntouched);
    EXPECT_EQ(DecodeImage(buffer.data(), 11, 0), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(24, kUntouched));
}

TEST_F(PngDecoderTest, ASecondPictureReplacesOneNeverDecoded) {
    PngPicture first = MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 5, 5, false);
    PngPicture second = MakePngPicture(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 3, 2, false);
    std::vector<uint8_t> firstData = WritePng(first);
    ASSERT_EQ(FindImageDecoder(firstData.data(), firstData.size()), 1);
    ExpectPixels(second, DecodeMemory(WritePng(second)), 0);
}

TEST_F(PngDecoderTest, TheGamesPicturesDecodeWithTheirTrueLengths) {
    struct Expected {
        int index;
        int32_t width;
        int32_t height;
    };
    const Expected pictures[] = {{kAssetShip, 29, 21},           {kAssetFifty, 16, 8},
                                 {kAssetClock, 17, 15},          {kAssetSkull, 18, 20},
                                 {kAssetStopSign, 20, 14},       {kAssetLogo, 185, 28},
                                 {kAssetFirstSplash, 15, 6},     {kAssetFirstSplash + 1, 15, 6},
                                 {kAssetFirstSplash + 2, 15, 6}, {kAssetFirstSplash + 3, 15, 6}};
    for (const Expected& expected : pictures) {
        const EmbeddedAsset& asset = kEmbeddedAssets[expected.index];
        SCOPED_TRACE(asset.name);
        Decoded decoded = DecodeFrom(FindImageDecoder(asset.data, asset.size), 0);
        EXPECT_EQ(decoded.answer, 1);
        EXPECT_EQ(decoded.width, expected.width);
        EXPECT_EQ(decoded.height, expected.height);
        EXPECT_EQ(decoded.result, 1);
        // A caller that does not know the length still gets the same rows.
        Decoded unknown = DecodeFrom(FindImageDecoder(asset.data, kUnknownImageLength), 0);
        EXPECT_EQ(unknown.buffer, decoded.buffer);
    }
}

}  // namespace

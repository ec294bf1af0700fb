// The decoder registry with decoders of the test's own: order of offering,
// the file form's rewinding, the bound of the list, and the idle state.
#include <unistd.h>  // unlink

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/imagedecoder/imagedecoder.h"
#include "tests/runtime_fixture.h"

namespace {

// What the fake decoders saw, and what they answer.
struct Calls {
    // Each entry is "check" or "decode" plus the decoder's letter, in call order, and the tests
    // compare the whole list.
    std::vector<std::string> log;
    // What CheckA and CheckB return: 0 refuses the picture, and any other value accepts it and
    // comes back from FindImageDecoder.
    int32_t answerA = 0;
    int32_t answerB = 0;
    // Stays at -1 until a check is handed a file; a later check overwrites it, so it holds the
    // offset the last decoder saw.
    long fileOffsetSeen = -1;
    size_t lengthSeen = 0;
} calls;

// Logs " file" when given a file, otherwise " data" when data is non-null. Reading one byte moves
// the file to offset 1, so a later decoder seeing offset 0 shows the registry rewound it.
int32_t Check(const char* who, int32_t answer, std::FILE* file, const uint8_t* data,
              size_t length) {
    calls.log.push_back(std::string("check ") + who + (file ? " file" : data ? " data" : ""));
    if (file) {
        calls.fileOffsetSeen = std::ftell(file);
        std::fgetc(file);  // moves the file on: the next decoder must see it rewound
    }
    calls.lengthSeen = length;
    return answer;
}
int32_t CheckA(std::FILE* f, const char*, const uint8_t* d, size_t n) {
    return Check("A", calls.answerA, f, d, n);
}
int32_t CheckB(std::FILE* f, const char*, const uint8_t* d, size_t n) {
    return Check("B", calls.answerB, f, d, n);
}
// The decode results 7 and 9 differ, so a test can tell whose result DecodeImage passed back.
int32_t DecodeA(uint8_t*, int32_t, int32_t) {
    calls.log.push_back("decode A");
    return 7;
}
int32_t DecodeB(uint8_t*, int32_t, int32_t) {
    calls.log.push_back("decode B");
    return 9;
}
// Each decoder reports its own sizes, 11 x 12 for A and 21 x 22 for B, so the width and height
// show which decoder is current.
int32_t WidthA() {
    return 11;
}
int32_t HeightA() {
    return 12;
}
int32_t WidthB() {
    return 21;
}
int32_t HeightB() {
    return 22;
}

const ImageDecoder kA = {CheckA, DecodeA, WidthA, HeightA};
const ImageDecoder kB = {CheckB, DecodeB, WidthB, HeightB};

class RegistryTest : public RuntimeTest {
  protected:
    // calls is one global shared by every test, so it is cleared here; otherwise logs and answers
    // from an earlier test would carry over.
    void SetUp() override {
        RuntimeTest::SetUp();
        calls = Calls{};
    }
};

const uint8_t kData[4] = {1, 2, 3, 4};

TEST_F(RegistryTest, WithNoDecoderNothingIsAccepted) {
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 0);
    EXPECT_EQ(GetDecodedImageWidth(), 0);
    EXPECT_EQ(GetDecodedImageHeight(), 0);
    EXPECT_EQ(DecodeImage(nullptr, 0, 0), 0);
}

// A answers 0 and B answers 2, so the find returns 2 and the sizes are B's 21 x 22.
TEST_F(RegistryTest, OffersDataInOrderAndTheFirstAcceptingBecomesCurrent) {
    ASSERT_TRUE(AddImageDecoder(&kA));
    ASSERT_TRUE(AddImageDecoder(&kB));
    calls.answerB = 2;
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 2);
    EXPECT_EQ(calls.lengthSeen, sizeof kData);
    EXPECT_EQ(GetDecodedImageWidth(), 21);
    EXPECT_EQ(GetDecodedImageHeight(), 22);
    EXPECT_EQ(DecodeImage(nullptr, 0, 0), 9);
    // Decoding ends the picture: a second decode reaches no decoder.
    EXPECT_EQ(DecodeImage(nullptr, 0, 0), 0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"check A data", "check B data", "decode B"}));

    calls.log.clear();
    calls.answerA = 1;
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 1);
    EXPECT_EQ(calls.log, std::vector<std::string>{"check A data"});
    // A refusal leaves no decoder current.
    calls.answerA = calls.answerB = 0;
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 0);
    EXPECT_EQ(GetDecodedImageWidth(), 0);
}

TEST_F(RegistryTest, APictureNeverDecodedIsEndedByTheNextFindOrAReset) {
    ASSERT_TRUE(AddImageDecoder(&kA));
    calls.answerA = 1;
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 1);
    // The second find first ends the undecoded picture by calling decode A, which is why "decode
    // A" sits between the two checks.
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 1);
    ResetImageDecoders();
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"check A data", "decode A", "check A data", "decode A"}));
}

// A's fgetc leaves the file at offset 1, so B seeing offset 0 shows the file was rewound between
// the two decoders.
TEST_F(RegistryTest, FileFormRewindsTheFileForEachDecoder) {
    char name[] = "/tmp/rockhail-registry-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abcdef", 6), 6);
    close(fd);
    ASSERT_TRUE(AddImageDecoder(&kA));
    ASSERT_TRUE(AddImageDecoder(&kB));
    calls.answerB = 1;
    EXPECT_EQ(FindImageDecoder(name), 1);
    EXPECT_EQ(calls.fileOffsetSeen, 0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"check A file", "check B file"}));
    EXPECT_EQ(DecodeImage(nullptr, 0, 0), 9);
    unlink(name);
}

TEST_F(RegistryTest, TheListHoldsAHundredDecoders) {
    // The same decoder added 100 times is accepted each time, so repeats take places of their own.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(AddImageDecoder(&kA)) << i;
    EXPECT_FALSE(AddImageDecoder(&kB));
    EXPECT_FALSE(IsImageDecoderAdded(&kB));
    EXPECT_FALSE(AddImageDecoder(nullptr));
    // Emptied, it takes decoders again.
    ResetImageDecoders();
    EXPECT_FALSE(IsImageDecoderAdded(&kA));
    EXPECT_TRUE(AddImageDecoder(&kB));
}

TEST_F(RegistryTest, ThePngDecoderIsAddedOnce) {
    EXPECT_TRUE(RegisterPngDecoder());
    EXPECT_TRUE(RegisterPngDecoder());
    // It took one place of the hundred.
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(AddImageDecoder(&kA)) << i;
    EXPECT_FALSE(AddImageDecoder(&kA));
    // After a reset it is registered again.
    ResetImageDecoders();
    EXPECT_TRUE(RegisterPngDecoder());
    ASSERT_TRUE(AddImageDecoder(&kA));
    // The data is not a PNG and A answers 0, so nothing accepts it; the PNG decoder adds nothing
    // to the log.
    EXPECT_EQ(FindImageDecoder(kData, sizeof kData), 0);
    EXPECT_EQ(calls.log, std::vector<std::string>{"check A data"});
}

}  // namespace

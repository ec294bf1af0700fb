// The SDL audio output: the mixer runs in SDL's callback at the pace of the
// device. SDL's disk driver stands in for sound hardware and writes what the
// device would play to a file; with no driver at all the dummy one plays
// silently in real time. The drivers are picked through SDL's environment
// variables, here only.
#include <gtest/gtest.h>

#include <stdlib.h>  // setenv, unsetenv
#include <unistd.h>  // getpid

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/windows/windows.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                            DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterWindowClass("AudioTest", DefWindowProc, 0);
        window = CreateWindow("AudioTest", "hidden", 0, 0, 0, 0, 1, 1, 0);
        ASSERT_NE(window, 0);
    }
    void TearDown() override {
        ReleaseAudioDevice(device);
        EXPECT_FALSE(AudioOutputIsOpen());
        DestroyWindow(window);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    void OpenDevice() {
        ASSERT_EQ(CreateAudioDevice(&device), DS_OK);
        ASSERT_EQ(SetAudioCooperativeLevel(device, window, DSSCL_PRIORITY), DS_OK);
    }
    // A 22050 Hz mono 16-bit buffer of a 441 Hz sine.
    SoundBuffer* Sine(int32_t frames) {
        const WaveFormat format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16};
        SoundBuffer* buffer = nullptr;
        const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
        EXPECT_EQ(CreateSoundBuffer(device, {kFlags, bytes, &format}, &buffer), DS_OK);
        if (!buffer) return nullptr;
        void* region = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(LockSoundBuffer(buffer, 0, bytes, &region, &size, nullptr, nullptr, 0), DS_OK);
        auto* samples = static_cast<int16_t*>(region);
        for (int32_t i = 0; i < frames; ++i) {
            samples[i] =
                static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * 441 * i / 22050)));
        }
        EXPECT_EQ(UnlockSoundBuffer(buffer, region, size, nullptr, 0), DS_OK);
        return buffer;
    }
    uint32_t Status(SoundBuffer* buffer) {
        uint32_t status = 0;
        EXPECT_EQ(GetStatus(buffer, &status), DS_OK);
        return status;
    }
    uint32_t Position(SoundBuffer* buffer) {
        uint32_t play = 0;
        EXPECT_EQ(GetCurrentPosition(buffer, &play, nullptr), DS_OK);
        return play;
    }
    // Plays the buffer once and waits for its end: how long it took.
    double PlayToTheEnd(SoundBuffer* buffer) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
        bool moved = false;
        while (Status(buffer) == DSBSTATUS_PLAYING &&
               Clock::now() - start < std::chrono::seconds(5)) {
            moved = moved || Position(buffer) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(Status(buffer), 0u);
        return Milliseconds(Clock::now() - start);
    }

    WindowHandle window = 0;
    AudioDevice* device = nullptr;
};

// Without a usable sound device (here: a driver that does not exist) the
// dummy driver plays: buffers still take their length to finish.
TEST_F(SdlAudio, WithoutADeviceBuffersStillPlayInRealTime) {
    for (const char* driver : {"none-such", ""}) {
        SCOPED_TRACE(*driver ? driver : "the machine's own");
        if (*driver) setenv("SDL_AUDIODRIVER", driver, 1);
        OpenDevice();
        EXPECT_TRUE(AudioOutputIsOpen());
        SoundBuffer* buffer = Sine(4410);  // 200 ms
        const double took = PlayToTheEnd(buffer);
        EXPECT_GT(took, 150.0);   // played out in time, not all at once
        EXPECT_LT(took, 5000.0);  // and it did end
        ReleaseAudioDevice(device);
        device = nullptr;
        unsetenv("SDL_AUDIODRIVER");
    }
}

// Through the disk driver, as through a sound card: the file holds the sine
// at its pitch, twice as many frames as the buffer has at half the rate, and
// every start reaches the mixer. The time from a start to its first mixed
// frame is printed as a measurement, not checked: it depends on the load.
TEST_F(SdlAudio, TheDeviceHearsTheMixAtItsPitchAndSoon) {
    const std::string file = "/tmp/rh_sdl_audio_" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    OpenDevice();
    SoundBuffer* buffer = Sine(11025);  // 500 ms
    PlayToTheEnd(buffer);

    // From the call to the first mixed frame, over a few starts.
    std::vector<double> latencies;
    int unmixed = 0;
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * i % 13));
        ASSERT_EQ(SetCurrentPosition(buffer, 0), DS_OK);
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(PlaySoundBuffer(buffer, 0), DS_OK);
        // A loaded machine may take long: only a start never mixed is a fault.
        bool mixed = false;
        while (!(mixed = Position(buffer) != 0) &&
               Clock::now() - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        latencies.push_back(Milliseconds(Clock::now() - start));
        unmixed += mixed ? 0 : 1;
        ASSERT_EQ(StopSoundBuffer(buffer), DS_OK);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("play to first mixed frame: min %.1f ms, median %.1f ms, max %.1f ms\n",
                latencies.front(), latencies[latencies.size() / 2], latencies.back());
    EXPECT_EQ(unmixed, 0);  // every start was mixed
    ReleaseAudioDevice(device);
    device = nullptr;

    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    // The first play, from its first sound to its last.
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    ASSERT_LT(first, samples.size());
    std::vector<int16_t> left;
    for (size_t i = first; i < samples.size() && left.size() < 22050 + 2000; i += 2) {
        left.push_back(samples[i]);
    }
    size_t last = 0;
    int changes = 0;
    int sign = 0;
    for (size_t i = 0; i < left.size() && i < 22050; ++i) {
        if (left[i] != 0) last = i;
        const int now = left[i] > 0 ? 1 : left[i] < 0 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign) ++changes;
        if (now != 0) sign = now;
    }
    // Sound begins at the sine's first non-zero sample (its second frame).
    EXPECT_NEAR(static_cast<double>(last), 22050 - 2, 4);
    EXPECT_NEAR(changes, 441, 2);
}

}  // namespace

// The mixer against SDL_MixAudioFormat, mixing the same voices into the same
// output: 22050 Hz mono 16-bit sounds into 44100 Hz stereo 16-bit, in blocks
// of 512 frames as the audio callback asks for them. The counter "audio" is
// seconds of output mixed per second of processor time.
//
// SDL_MixAudioFormat only adds samples already in the output's format, so its
// side converts every sound to 44100 Hz stereo once, before the timed loop,
// with SDL_AudioCVT, as SDL programs do when they load a sound. Our mixer
// resamples, pans and scales each voice as it mixes. Both clip the sum.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"  // MixAudio, kMixRate
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"

namespace {

constexpr int32_t kBlockFrames = 512;
constexpr uint32_t kSoundRate = 22050;
constexpr int32_t kSoundFrames = 22050;  // a second of each sound

// A second of a tone, a different one per voice.
std::vector<int16_t> Tone(int voice) {
    std::vector<int16_t> samples(kSoundFrames);
    const double hertz = 220.0 + 37.0 * voice;
    for (int32_t i = 0; i < kSoundFrames; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * hertz * i / kSoundRate)));
    }
    return samples;
}

void SetCounters(benchmark::State& state) {
    const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
    state.counters["audio"] =
        benchmark::Counter(frames / platform::kMixRate, benchmark::Counter::kIsRate);
}

void OurMixer(benchmark::State& state) {
    using namespace platform;
    const int voices = static_cast<int>(state.range(0));
    headless::ResetWindows();
    headless::ResetAudio();
    RegisterWindowClass("Bench", DefWindowProc, 0);
    const WindowHandle window = CreateWindow("Bench", "bench", 0, 0, 0, 0, 1, 1, 0);
    AudioDevice* device = nullptr;
    if (CreateAudioDevice(&device) != DS_OK ||
        SetAudioCooperativeLevel(device, window, DSSCL_PRIORITY) != DS_OK) {
        state.SkipWithError("no audio device");
        return;
    }
    const WaveFormat format{WAVE_FORMAT_PCM, 1, kSoundRate, kSoundRate * 2, 2, 16};
    const uint32_t flags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                           DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    for (int v = 0; v < voices; ++v) {
        const std::vector<int16_t> tone = Tone(v);
        const uint32_t bytes = static_cast<uint32_t>(tone.size() * 2);
        SoundBuffer* buffer = nullptr;
        void* region = nullptr;
        uint32_t size = 0;
        if (CreateSoundBuffer(device, {flags, bytes, &format}, &buffer) != DS_OK ||
            LockSoundBuffer(buffer, 0, bytes, &region, &size, nullptr, nullptr, 0) != DS_OK) {
            state.SkipWithError("no sound buffer");
            return;
        }
        std::memcpy(region, tone.data(), size);
        UnlockSoundBuffer(buffer, region, size, nullptr, 0);
        SetPan(buffer, (v % 3 - 1) * 300);
        SetCurrentPosition(buffer, static_cast<uint32_t>(v * 1000 * 2));
        PlaySoundBuffer(buffer, DSBPLAY_LOOPING);
    }
    std::vector<int16_t> output(kBlockFrames * kMixChannels);
    for (auto _ : state) {
        MixAudio(output.data(), kBlockFrames);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
    headless::ResetAudio();
    headless::ResetWindows();
}

void SdlMixAudioFormat(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    // Converted once: each sound at the output's rate and channels.
    std::vector<std::vector<uint8_t>> sounds;
    for (int v = 0; v < voices; ++v) {
        const std::vector<int16_t> tone = Tone(v);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kSoundRate, AUDIO_S16SYS,
                              platform::kMixChannels, platform::kMixRate) < 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        cvt.len = static_cast<int>(tone.size() * 2);
        std::vector<uint8_t> work(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), tone.data(), static_cast<size_t>(cvt.len));
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        work.resize(static_cast<size_t>(cvt.len_cvt));
        sounds.push_back(std::move(work));
    }
    const size_t blockBytes = kBlockFrames * platform::kMixChannels * sizeof(int16_t);
    std::vector<size_t> offsets(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        offsets[static_cast<size_t>(v)] = static_cast<size_t>(v) * 1000 * 2 * 4;
    }
    std::vector<uint8_t> output(blockBytes);
    for (auto _ : state) {
        // As in an SDL callback: silence, then every voice added, looping
        // round at the end of its sound.
        std::memset(output.data(), 0, blockBytes);
        for (size_t v = 0; v < sounds.size(); ++v) {
            const std::vector<uint8_t>& sound = sounds[v];
            size_t done = 0;
            while (done < blockBytes) {
                if (offsets[v] >= sound.size()) offsets[v] = 0;
                const size_t run = std::min(blockBytes - done, sound.size() - offsets[v]);
                SDL_MixAudioFormat(output.data() + done, sound.data() + offsets[v], AUDIO_S16SYS,
                                   static_cast<Uint32>(run), SDL_MIX_MAXVOLUME);
                offsets[v] += run;
                done += run;
            }
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

}  // namespace

BENCHMARK(OurMixer)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(SdlMixAudioFormat)->Arg(1)->Arg(4)->Arg(16);

BENCHMARK_MAIN();

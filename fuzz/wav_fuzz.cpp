// The WAV reader and the making of a sound from the bytes, on the headless
// audio device: the reader with the true length, and without it where the
// RIFF size stays inside the bytes; a sound that is made is played and mixed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"  // the audio device and its mixer
#include "runtime/core/lifecycle.h"      // StartProgram
#include "runtime/sound/sound.h"         // StartSoundSystem, CreateSound, StartSound
#include "runtime/sound/wav.h"           // ReadWav

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartProgram();
    if (!StartSoundSystem()) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that any read past it is seen.
    std::vector<uint8_t> bytes(data, data + size);
    WavData wav{};
    WavResult known = ReadWav(bytes.data(), bytes.size(), &wav);
    if (known == WavResult::Read &&
        (wav.samples < bytes.data() || wav.samples + wav.byteCount > bytes.data() + bytes.size()))
        __builtin_trap();

    if (size >= 8) {
        uint32_t riffSize = static_cast<uint32_t>(data[4] | data[5] << 8 | data[6] << 16) |
                            static_cast<uint32_t>(data[7]) << 24;
        if (uint64_t{riffSize} + 8 <= size) ReadWav(bytes.data(), 0, &wav);
    }

    if (CreateSound(0, bytes.data(), bytes.size())) {
        StartSound(0, 0);
        StartSound(0, 2);
        headless::MixFrames(256);
    }
    return 0;
}

// audio_system: what the common audio code offers its backends and tests.
//
// The runtime never includes this: it sees audio.h only. A backend's output
// calls MixAudio for every block it plays; tests make parts of the audio
// service fail, count what is alive and start afresh. Depends on: audio.h.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"

namespace platform {

// The output every backend plays: 44100 frames a second, two channels (left
// then right), 16-bit signed samples.
constexpr int32_t kMixRate = 44100;
constexpr int32_t kMixChannels = 2;

// Fills `frames` frames of output with the sum of every playing buffer and
// moves their positions and status on by what was mixed. Called by the
// backend's output while it holds the output lock (LockAudioOutput in
// backend.h), never by the runtime.
void MixAudio(int16_t* output, int32_t frames);

// What is made to fail: the output (and so every device's creation), the
// creation of buffers, their duplication.
struct AudioFailures {
    bool output = false;
    bool buffers = false;
    bool duplicates = false;
};
void SetAudioFailures(const AudioFailures& failures);

// Devices and buffers made and not yet released; whether the output is open.
int32_t LiveAudioDevices();
int32_t LiveSoundBuffers();
bool AudioOutputIsOpen();

// Releases every device still alive with its buffers (the output closes) and
// clears the failures. For tests.
void ResetAudioSystem();

}  // namespace platform

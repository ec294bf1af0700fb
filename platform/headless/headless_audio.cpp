// audio, headless: the output is the test, which runs the mixer when it likes.
//
// There is no audio thread: MixFrames runs the common mixer on the caller's
// thread for as many frames as asked, and the output lock is a plain mutex so
// that the contract holds all the same. Depends on: audio_system.h (the
// mixer, failures, counts, resetting), backend.h, headless.h.
#include <mutex>

#include "platform/audio/audio_system.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

struct HeadlessAudio {
    std::mutex lock;
    bool open = false;
    int64_t mixed = 0;
    platform::AudioFailures failures;
};

HeadlessAudio output;

}  // namespace

namespace platform::backend {

// The output's state changes under its lock, as a mix under way ends first.
bool OpenAudioOutput() {
    std::lock_guard<std::mutex> hold(output.lock);
    output.open = true;
    return true;
}

void CloseAudioOutput() {
    std::lock_guard<std::mutex> hold(output.lock);
    output.open = false;
}

void LockAudioOutput() {
    output.lock.lock();
}

void UnlockAudioOutput() {
    output.lock.unlock();
}

}  // namespace platform::backend

namespace headless {

void ResetAudio() {
    platform::ResetAudioSystem();
    output.failures = platform::AudioFailures{};
    output.mixed = 0;
}

std::vector<int16_t> MixFrames(int32_t frames) {
    if (frames <= 0) return {};
    std::vector<int16_t> samples(static_cast<size_t>(frames) * platform::kMixChannels, 0);
    std::lock_guard<std::mutex> hold(output.lock);
    if (output.open) platform::MixAudio(samples.data(), frames);
    output.mixed += frames;
    return samples;
}

int64_t MixedFrames() {
    return output.mixed;
}

void FailAudioOutput(bool fail) {
    output.failures.output = fail;
    platform::SetAudioFailures(output.failures);
}

void FailSoundBuffers(bool fail) {
    output.failures.buffers = fail;
    platform::SetAudioFailures(output.failures);
}

void FailDuplicates(bool fail) {
    output.failures.duplicates = fail;
    platform::SetAudioFailures(output.failures);
}

int32_t LiveAudioDevices() {
    return platform::LiveAudioDevices();
}

int32_t LiveSoundBuffers() {
    return platform::LiveSoundBuffers();
}

bool AudioOutputOpen() {
    return platform::AudioOutputIsOpen();
}

}  // namespace headless

// audio, real machine: an SDL audio device whose callback runs the mixer.
//
// The device plays 44100 Hz stereo 16-bit in blocks of 512 frames (about
// 12 ms, so a sound starts within a block or two of its call); SDL converts
// if the hardware wants something else. SDL's drivers are tried in its own
// order, each until one opens a device; those of a sound card (ALSA and its
// kind) only where the system has one: starting ALSA without one costs its
// device-watching thread, which SDL waits for when the driver is given up, a
// tenth of a second or more before the program can go on. Where no real
// device can be opened (no sound card, no sound server) SDL's dummy driver
// takes its place: it hears nothing but calls back at the same pace, so
// buffers still play out and finish in real time and the program runs the
// same everywhere. A driver named to SDL (SDL_AUDIODRIVER) is SDL's choice,
// as usual. The output lock is SDL's own device lock, which the callback
// runs under. Depends on: SDL2, audio_system.h (the mixer), backend.h.
#include <SDL.h>

#include <cstring>           // std::strcmp
#include <initializer_list>  // the drivers of a card

#include "platform/audio/audio_system.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"  // HasDeviceNode

namespace platform::backend {

namespace {

constexpr Uint16 kBlockFrames = 512;

struct SdlAudio {
    SDL_AudioDeviceID device = 0;
    // How audio was started, so that it is ended the same way: as SDL's
    // subsystem (the default driver, possibly swapped for the dummy one), or
    // the dummy driver alone when the subsystem would not start at all.
    bool subsystem = false;
    bool driverOnly = false;
};

SdlAudio sdlAudio;

void Callback(void* /*user*/, Uint8* stream, int length) {
    MixAudio(reinterpret_cast<int16_t*>(stream),
             length / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

SDL_AudioDeviceID OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    wanted.samples = kBlockFrames;
    wanted.callback = Callback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

// Drivers that play on a sound card of this system (sndio's client falls
// back to ALSA itself); without a card only sound servers are tried.
bool IsCardDriver(const char* name) {
    for (const char* driver : {"alsa", "sndio", "dsp"}) {
        if (std::strcmp(name, driver) == 0) return true;
    }
    return false;
}

// The first of SDL's drivers, in its order, that opens a device; the driver
// alone is started (SDL_AudioInit), as for the dummy one. Drivers that play
// into nothing or into a file are not tried here.
SDL_AudioDeviceID OpenWithSomeDriver() {
    // ALSA's playback devices show as /dev/snd/pcmC*; a system without any
    // has no card for it to open.
    bool card = sdl::HasDeviceNode("/dev/snd", "pcmC");
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (name == nullptr || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0 ||
            (!card && IsCardDriver(name)))
            continue;
        if (SDL_AudioInit(name) != 0) continue;
        if (SDL_AudioDeviceID device = OpenDevice()) return device;
        SDL_AudioQuit();
    }
    return 0;
}

void StopAudio() {
    if (sdlAudio.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (sdlAudio.driverOnly) SDL_AudioQuit();
    sdlAudio.subsystem = sdlAudio.driverOnly = false;
}

}  // namespace

bool OpenAudioOutput() {
    if (sdlAudio.device != 0) return true;
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr) {
        sdlAudio.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (sdlAudio.subsystem) sdlAudio.device = OpenDevice();
    } else {
        sdlAudio.device = OpenWithSomeDriver();
        sdlAudio.driverOnly = sdlAudio.device != 0;
    }
    if (sdlAudio.device == 0) {
        // The subsystem's count stays as it is; only its driver changes.
        if (sdlAudio.subsystem) SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0) {
            StopAudio();
            return false;
        }
        sdlAudio.driverOnly = !sdlAudio.subsystem;
        sdlAudio.device = OpenDevice();
        if (sdlAudio.device == 0) {
            StopAudio();
            return false;
        }
    }
    SDL_PauseAudioDevice(sdlAudio.device, 0);
    return true;
}

void CloseAudioOutput() {
    if (sdlAudio.device == 0) return;
    SDL_CloseAudioDevice(sdlAudio.device);
    sdlAudio.device = 0;
    StopAudio();
}

void LockAudioOutput() {
    if (sdlAudio.device != 0) SDL_LockAudioDevice(sdlAudio.device);
}

void UnlockAudioOutput() {
    if (sdlAudio.device != 0) SDL_UnlockAudioDevice(sdlAudio.device);
}

}  // namespace platform::backend

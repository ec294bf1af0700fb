// Sound synthesis: oscillators, seeded noise, one-pole filters and envelopes,
// finished with short fades at both ends and normalised to a common peak.
#include "sounds.h"

#include <cmath>  // std::floor, std::abs: both exact

#include "detmath.h"
#include "formats.h"

namespace assetgen {

namespace {

constexpr double kRate = kSampleRate;
// Peak level of every effect: about -0.9 dB below full scale, leaving room so
// that nothing clips.
constexpr double kPeak = 29500.0;

// One-pole low-pass filter; its coefficient is set per sample.
class LowPass {
  public:
    double Run(double x, double cutoffHz) {
        const double a = 1.0 - Exp(-2.0 * kPi * cutoffHz / kRate);
        state_ += a * (x - state_);
        return state_;
    }

  private:
    double state_ = 0.0;
};

// Fades in over the first 4 ms and out over the last 25 ms (a smooth cubic, so
// neither end clicks), then scales to kPeak and rounds to 16 bits.
std::vector<int16_t> Finish(std::vector<double> signal) {
    const size_t n = signal.size();
    const size_t fadeIn = 88;
    const size_t fadeOut = 551;
    for (size_t i = 0; i < n; ++i) {
        double gain = 1.0;
        if (i < fadeIn) gain = SmoothStep(0.0, double(fadeIn), double(i));
        if (i + fadeOut >= n) gain *= SmoothStep(0.0, double(fadeOut), double(n - 1 - i));
        signal[i] *= gain;
    }
    double peak = 0.0;
    for (double s : signal) peak = std::abs(s) > peak ? std::abs(s) : peak;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double v = std::floor(signal[i] / peak * kPeak + 0.5);
        if (v > 32767.0) v = 32767.0;
        if (v < -32768.0) v = -32768.0;
        out[i] = int16_t(v);
    }
    return out;
}

}  // namespace

std::vector<int16_t> SynthShot(size_t samples) {
    Rng rng(0x5107u);
    LowPass noiseFilter;
    std::vector<double> dry(samples);
    double phase = 0.0;
    for (size_t i = 0; i < samples; ++i) {
        const double t = i / kRate;
        // A pitch that dives from about 1.8 kHz to 180 Hz in a few tens of ms.
        const double freq = 180.0 + 1600.0 * Exp(-t / 0.045);
        phase += 2.0 * kPi * freq / kRate;
        const double tone = Sin(phase) + 0.3 * Sin(2.0 * phase) + 0.2 * Sin(3.0 * phase);
        const double body = tone * Exp(-t / 0.07);
        const double crack = noiseFilter.Run(rng.Signed(), 5000.0) * Exp(-t / 0.012) * 1.2;
        dry[i] = body + crack;
    }
    // Two echoes, 110 ms and 220 ms later, as if off a canyon wall.
    const size_t delay = 2426;
    std::vector<double> wet(samples);
    for (size_t i = 0; i < samples; ++i) {
        wet[i] = dry[i];
        if (i >= delay) wet[i] += 0.32 * dry[i - delay];
        if (i >= 2 * delay) wet[i] += 0.12 * dry[i - 2 * delay];
    }
    return Finish(wet);
}

std::vector<int16_t> SynthCrash(size_t samples) {
    Rng rng(0xC4A5u);
    LowPass blast;
    LowPass rumble;
    LowPass rumble2;
    LowPass debris;
    std::vector<double> out(samples);
    double phase = 0.0;
    double crackle = 0.0;
    for (size_t i = 0; i < samples; ++i) {
        const double t = i / kRate;
        const double white = rng.Signed();
        // The blast: noise whose brightness falls away as it decays.
        const double cutoff = 180.0 + 3800.0 * Exp(-t / 0.22);
        const double roar = blast.Run(white, cutoff) * (Exp(-t / 0.35) + 0.35 * Exp(-t / 0.9));
        // A deep rumble that lasts, and a falling boom under it all.
        const double low =
            rumble2.Run(rumble.Run(rng.Signed(), 160.0), 160.0) * 5.0 * Exp(-t / 0.8);
        const double freq = 36.0 + 70.0 * Exp(-t / 0.1);
        phase += 2.0 * kPi * freq / kRate;
        const double boom = Sin(phase) * 0.7 * Exp(-t / 0.4);
        // Debris: sparse, softened cracks that thin out and fade with the blast.
        if (rng.Unit() < 0.004 * Exp(-t / 0.6)) crackle += rng.Signed() * 0.9 * Exp(-t / 0.5);
        crackle *= 0.93;
        out[i] = roar + low + boom + debris.Run(crackle, 2500.0);
    }
    return Finish(out);
}

std::vector<int16_t> SynthHit(size_t samples) {
    Rng rng(0x417u);
    LowPass bright;
    LowPass dull;
    LowPass crumbleFilter;
    std::vector<double> out(samples);
    double thudPhase = 0.0;
    for (size_t i = 0; i < samples; ++i) {
        const double t = i / kRate;
        const double white = rng.Signed();
        // Impact noise, band-limited between two low-passes.
        const double upper = bright.Run(white, 600.0 + 2400.0 * Exp(-t / 0.05));
        const double lower = dull.Run(white, 150.0);
        const double impact = (upper - lower) * 1.6 * Exp(-t / 0.06);
        // The stone's thud, dropping in pitch.
        const double freq = 110.0 + 200.0 * Exp(-t / 0.03);
        thudPhase += 2.0 * kPi * freq / kRate;
        const double thud = Sin(thudPhase) * 0.9 * Exp(-t / 0.11);
        // Two inharmonic partials for a hard, rocky knock.
        const double knock =
            (0.3 * Sin(2.0 * kPi * 523.0 * t) + 0.2 * Sin(2.0 * kPi * 811.0 * t)) * Exp(-t / 0.07);
        // Pebbles trickling after the hit.
        const double crumble = crumbleFilter.Run(white, 1200.0) * 0.5 * Exp(-t / 0.22);
        out[i] = impact + thud + knock + crumble;
    }
    return Finish(out);
}

}  // namespace assetgen

// Deterministic math: range-reduced Taylor series and integer hashing.
#include "detmath.h"

#include <cmath>  // std::floor and std::ldexp, both exact

namespace assetgen {

namespace {

// sin on [-pi/2, pi/2]; the series' error there is below 1e-15.
double SinReduced(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 11; ++n) {
        // Each term comes from the one before it by multiplying by -x^2 / ((2n)(2n + 1)), so the
        // loop adds the odd powers up to x^23.
        term = -term * x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double Sin(double x) {
    const double twoPi = 2.0 * kPi;
    // Subtracts the nearest multiple of 2 pi: for x = 7, floor(7 / 6.283 + 0.5) = 1 and x becomes
    // about 0.717.
    x -= std::floor(x / twoPi + 0.5) * twoPi;  // now in [-pi, pi]
    // sin(pi - x) = sin(x) folds both outer quarters into [-pi/2, pi/2], where the series is
    // accurate.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    return SinReduced(x);
}

double Cos(double x) {
    // A quarter-turn shift lets cosine reuse the same reduction and series.
    return Sin(x + kPi / 2);
}

double Exp(double x) {
    // e^-700 is already about 1e-304, so anything below that returns zero early.
    if (x < -700.0) return 0.0;
    // e^x = 2^k * e^r with |r| <= ln2 / 2.
    const double ln2 = 0.69314718055994530942;
    // k is the integer nearest x / ln2: for x = 1, k = 1 and r is about 0.307. The series gives
    // e^r, and ldexp scales it by 2^k.
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term = term * r / double(n);
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

double Clamp01(double x) {
    return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

double SmoothStep(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

uint32_t Rng::Next() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

double Rng::Unit() {
    // The top 24 bits over 2^24 give a value in [0, 1) in steps of 2^-24.
    return double(Next() >> 8) / double(1u << 24);
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

uint32_t Hash3(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    // z is hashed into the seed first, so the three coordinates share one two-dimensional mix.
    return Hash(x, y, Hash(z, 0, seed));
}

double ValueNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int32_t ix = int32_t(fx);
    const int32_t iy = int32_t(fy);
    double tx = x - fx;
    double ty = y - fy;
    // The fade 3t^2 - 2t^3 makes the noise flat at each lattice point. Corner values use the top
    // 24 bits of the hash, so they lie in [0, 1).
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    auto corner = [&](int32_t dx, int32_t dy) {
        return double(Hash(ix + dx, iy + dy, seed) >> 8) / double(1u << 24);
    };
    const double top = Lerp(corner(0, 0), corner(1, 0), tx);
    const double bottom = Lerp(corner(0, 1), corner(1, 1), tx);
    return Lerp(top, bottom, ty);
}

double ValueNoise3(double x, double y, double z, uint32_t seed) {
    const double f[3] = {std::floor(x), std::floor(y), std::floor(z)};
    const int32_t i[3] = {int32_t(f[0]), int32_t(f[1]), int32_t(f[2])};
    double t[3] = {x - f[0], y - f[1], z - f[2]};
    for (double& v : t) v = v * v * (3.0 - 2.0 * v);
    double corners[8];
    for (int c = 0; c < 8; ++c) {
        const uint32_t hash =
            Hash3(i[0] + (c & 1), i[1] + ((c >> 1) & 1), i[2] + ((c >> 2) & 1), seed);
        corners[c] = double(hash >> 8) / double(1u << 24);
    }
    // Bits 0, 1 and 2 of a corner index pick x, y and z. Each pass blends neighbouring pairs and
    // halves the count, 8 to 4 to 2 to 1, and after each pass the lowest bit stands for the next
    // axis.
    for (int axis = 0, n = 8; axis < 3; ++axis, n /= 2) {
        for (int c = 0; c < n / 2; ++c)
            corners[c] = Lerp(corners[2 * c], corners[2 * c + 1], t[axis]);
    }
    return corners[0];
}

double FractalNoise(double x, double y, int octaves, uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the frequency, halves the weight and offsets the seed by 101;
        // dividing by the summed weights keeps the result in [0, 1).
        sum += ValueNoise(x, y, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace assetgen

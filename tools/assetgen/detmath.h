// Arithmetic that gives the same bits on every build.
//
// The generated files are committed and checked byte for byte, so nothing the
// generator computes may depend on the optimisation level, the compiler or the
// C library. Everything here uses only +, -, *, / and sqrt, which IEEE 754
// rounds exactly; the target is built with contraction of multiply-adds off.
#pragma once

#include <cstdint>

namespace assetgen {

inline constexpr double kPi = 3.14159265358979323846;

double Sin(double x);
double Cos(double x);
// e^x, good to about 1e-15 relative for |x| < 700.
double Exp(double x);
double Clamp01(double x);
double Lerp(double a, double b, double t);
// 0 below edge0, 1 above edge1, a smooth cubic between.
double SmoothStep(double edge0, double edge1, double x);

// xorshift32 with a fixed seed: the generator's only source of "randomness".
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [-1, 1).
    double Signed() { return Unit() * 2.0 - 1.0; }

  private:
    uint32_t state_;
};

// A well-mixed 32-bit hash of integer lattice coordinates and a seed.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
uint32_t Hash3(int32_t x, int32_t y, int32_t z, uint32_t seed);
// Smooth value noise in [0, 1) on a unit lattice.
double ValueNoise(double x, double y, uint32_t seed);
double ValueNoise3(double x, double y, double z, uint32_t seed);
// A few octaves of value noise, in [0, 1).
double FractalNoise(double x, double y, int octaves, uint32_t seed);

}  // namespace assetgen

/*
 * Computes eased progress from a curve number and a linear progress. ease() clamps the progress
 * and picks the curve; ten families define just their "in" shape, from which family_curve()
 * derives the other variants, while the flash curves have functions of their own.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// The "in" shape of each family; out and in-out are derived from it.
float in_sine(float t) { return 1 - std::cos(t * kPi / 2); }
float in_power(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// The formula gives about 0.001 at 0, so the start is pinned to 0.
float in_expo(float t) { return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10); }
float in_circ(float t) { return 1 - std::sqrt(std::max(0.f, 1 - t * t)); }
float in_elastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
// c3 - c1 is 1, so the curve ends at 1; at 0.5 it is about -0.09, the pull back before the start.
float in_back(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  return c3 * t * t * t - c1 * t * t;
}
// Four parabolas that touch 1 where they meet: d * d equals n, so at t = 1 / d the first gives
// exactly 1. The later ones dip to 0.75, 0.9375 and 0.984375.
float out_bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float in_bounce(float t) { return 1 - out_bounce(1 - t); }

float flash(float t) {
  constexpr int kHalfWaves = 5;
  // At t = 0.25 the phase is 1.25: half-wave 1 is odd and falls, giving 1 - 0.25 = 0.75.
  float phase = t * kHalfWaves;
  float k = std::floor(phase);
  float f = phase - k;
  if (t >= 1) return 1;
  return static_cast<int>(k) % 2 == 0 ? f : 1 - f;
}
float in_flash(float t) { return flash(t) * t; }
float out_flash(float t) { return 1 - (1 - flash(t)) * (1 - t); }
float in_out_flash(float t) {
  return t < 0.5f ? 0.5f * in_flash(2 * t) : 0.5f + 0.5f * out_flash(2 * t - 1);
}

float family_in(int family, float t) {
  switch (family) {
    case 0: return in_sine(t);
    case 1: return in_power(t, 2);
    case 2: return in_power(t, 3);
    case 3: return in_power(t, 4);
    case 4: return in_power(t, 5);
    case 5: return in_expo(t);
    case 6: return in_circ(t);
    case 7: return in_elastic(t);
    case 8: return in_back(t);
    default: return in_bounce(t);
  }
}

// Variant 0 in, 1 out (the mirrored in), 2 in-out (in on the first half, out on the second).
float family_curve(int family, int variant, float t) {
  if (variant == 0) return family_in(family, t);
  if (variant == 1) return 1 - family_in(family, 1 - t);
  if (t < 0.5f) return family_in(family, 2 * t) / 2;
  return 1 - family_in(family, 2 - 2 * t) / 2;
}

}  // namespace

float ease(int curve, float t) {
  t = std::clamp(t, 0.f, 1.f);
  if (curve == kLinear) return t;
  // Curve 12 gives family 10 / 3 = 3 (quart) and variant 10 % 3 = 1 (out).
  if (curve >= 2 && curve <= 31) return family_curve((curve - 2) / 3, (curve - 2) % 3, t);
  switch (curve) {
    case 32: return flash(t);
    case 33: return in_flash(t);
    case 34: return out_flash(t);
    case 35: return in_out_flash(t);
    default: return family_curve(1, 1, t);  // out-quad
  }
}

}  // namespace platform::tween

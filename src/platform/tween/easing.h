#pragma once
// Easing curves: progress t in 0..1 mapped to an eased progress that starts at 0 and ends at 1
// (elastic and back overshoot on the way). Curves are numbered, because screen designs store the
// number:
//
//   0 the default curve (out-quad: quick start, gentle stop)   1 linear
//   then in, out and in-out of each family, in this order:
//   2-4 sine   5-7 quad   8-10 cubic   11-13 quart   14-16 quint   17-19 expo   20-22 circ
//   23-25 elastic   26-28 back   29-31 bounce
//   32 flash, 33 in-flash, 34 out-flash, 35 in-out-flash
//
// The flash curves blink: flash runs a triangle wave between 0 and 1 with five half-waves (up,
// down, up, down, up), so it ends at 1. In-flash blinks with peaks that grow with the progress,
// out-flash with dips that shrink toward the end, and in-out-flash plays in-flash over the first
// half (to 0.5) and out-flash over the second. An unknown number falls back to the default curve.

namespace platform::tween {

constexpr int kDefaultCurve = 0;
constexpr int kLinear = 1;
constexpr int kCurveCount = 36;

float ease(int curve, float t);

}  // namespace platform::tween

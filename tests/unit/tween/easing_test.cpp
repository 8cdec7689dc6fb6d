#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int curve = 0; curve < kCurveCount; ++curve) {
    SCOPED_TRACE(curve);
    EXPECT_NEAR(ease(curve, 0), 0, 1e-4);
    EXPECT_NEAR(ease(curve, 1), 1, 1e-4);
  }
}

struct Point {
  int curve;
  float t, expected;
};

TEST(Easing, NumbersMapToTheirCurves) {
  const Point points[] = {
      {0, 0.5f, 0.75f},                      // default: out-quad
      {1, 0.5f, 0.5f},      {1, 0.2f, 0.2f},  // linear
      {2, 0.5f, 1 - std::cos(kPi / 4)},       {3, 0.5f, std::sin(kPi / 4)},
      {5, 0.5f, 0.25f},     {6, 0.5f, 0.75f},  // quad
      {8, 0.5f, 0.125f},    {9, 0.5f, 0.875f},  // cubic
      {11, 0.5f, 0.0625f},  {12, 0.5f, 0.9375f},  // quart
      {14, 0.5f, 1 / 32.f}, {15, 0.5f, 1 - 1 / 32.f},  // quint
      {17, 0.5f, 1 / 32.f}, {18, 0.5f, 1 - 1 / 32.f},  // expo
      {20, 0.5f, 1 - std::sqrt(0.75f)}, {21, 0.5f, std::sqrt(0.75f)},  // circ
      {29, 0.5f, 1 - 0.765625f}, {30, 0.5f, 0.765625f},  // bounce
      {32, 0.2f, 1},        {32, 0.4f, 0}, {32, 0.1f, 0.5f},  // flash: triangle wave
      {99, 0.5f, 0.75f},    {-3, 0.5f, 0.75f},  // unknown numbers: the default curve
  };
  for (auto& p : points) {
    SCOPED_TRACE(testing::Message() << "curve " << p.curve << " at " << p.t);
    EXPECT_NEAR(ease(p.curve, p.t), p.expected, 1e-4);
  }
}

TEST(Easing, InOutVariantsPassTheMiddle) {
  for (int curve = 4; curve <= 31; curve += 3) {
    SCOPED_TRACE(curve);
    EXPECT_NEAR(ease(curve, 0.5f), 0.5f, 1e-4);
    EXPECT_LT(ease(curve, 0.25f), 0.5f);
  }
  EXPECT_NEAR(ease(35, 0.5f), 0.5f, 1e-4);
}

// Each family's out curve mirrors its in curve, so in and out cannot be swapped or shifted.
TEST(Easing, OutMirrorsIn) {
  for (int in = 2; in <= 29; in += 3)
    for (float t : {0.1f, 0.3f, 0.7f}) {
      SCOPED_TRACE(testing::Message() << "curve " << in << " at " << t);
      EXPECT_NEAR(ease(in + 1, t), 1 - ease(in, 1 - t), 1e-4);
    }
}

TEST(Easing, ElasticAndBackOvershoot) {
  EXPECT_LT(ease(26, 0.2f), 0);  // in-back pulls back first
  EXPECT_GT(ease(27, 0.8f), 1);  // out-back passes the end
  bool above = false;
  for (float t = 0; t < 1; t += 0.01f) above = above || ease(24, t) > 1;
  EXPECT_TRUE(above);  // out-elastic swings past the end
}

TEST(Easing, FlashVariantsBlinkTowardTheirEnds) {
  // In-flash: peaks grow; out-flash: dips shrink toward the end value.
  EXPECT_LT(ease(33, 0.2f), ease(33, 0.6f));
  EXPECT_LT(ease(34, 0.4f), ease(34, 0.8f));
  EXPECT_GT(ease(34, 0.8f), 0.7f);
  EXPECT_NEAR(ease(35, 0.25f), 0.5f * ease(33, 0.5f), 1e-5);
}

}  // namespace
}  // namespace platform::tween

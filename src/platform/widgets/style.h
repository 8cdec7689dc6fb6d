#pragma once
// The look of the player: one font family, a small palette with the school's red.

#include "platform/scene/geometry.h"

namespace platform::style {

inline const Color kRed = Color::rgb255(237, 33, 57);
inline const Color kRedDark = Color::rgb255(190, 22, 42);
inline const Color kInk = Color::rgb255(33, 33, 38);
inline const Color kMuted = Color::rgb255(110, 110, 120);
inline const Color kPaper = Color::rgb255(250, 250, 252);
inline const Color kSurface = Color::rgb255(255, 255, 255);
inline const Color kLine = Color::rgb255(220, 220, 228);
inline const Color kShade = Color::rgb255(0, 0, 0, 140);
inline const Color kDisabled = Color::rgb255(200, 200, 205);

constexpr int kTextSize = 24;
constexpr int kTitleSize = 36;

}  // namespace platform::style

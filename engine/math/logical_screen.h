#pragma once
// The logical screen: every window, picture position and mouse point is in these
// 1024 × 768 pixels; the render device's letterbox maps them into the real window.

#include <cstdint>

#include "engine/math/rect.h"

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// The whole logical screen as a rectangle.
inline const TRect kScreenRect(0, 0, kScreenWidth, kScreenHeight);

// Where the board's parts lie on the 840x640 screen. The game draws a disc of column c, row r with its
// 64x60 picture at (52 + 68c, 49 + 68r), so the cell centres are (84 + 68c, 79 + 68r) and the grid lines,
// halfway between, run along x = 50 + 68c and y = 45 + 68r (in continuous pixel coordinates).
#pragma once

#include "shapes.h"

namespace pictures {

inline constexpr int kCells = 8;
inline constexpr float kPitch = 68.0f;
inline constexpr float kGridLeft = 50.0f;
inline constexpr float kGridTop = 45.0f;
inline constexpr float kGridRight = kGridLeft + kCells * kPitch;
inline constexpr float kGridBottom = kGridTop + kCells * kPitch;

// The felt: the grid plus a narrow margin.
inline constexpr RoundedBox kFelt{kGridLeft - 7.0f, kGridTop - 7.0f, kGridRight + 7.0f, kGridBottom + 7.0f,
                                  0.0f};

// The wooden frame's width around the felt.
inline constexpr float kFrameWidth = 22.0f;

// The outer edge of the frame.
inline constexpr RoundedBox kFrameOuter{kFelt.left - kFrameWidth, kFelt.top - kFrameWidth,
                                        kFelt.right + kFrameWidth, kFelt.bottom + kFrameWidth, 6.0f};

}  // namespace pictures

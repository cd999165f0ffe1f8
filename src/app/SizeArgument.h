#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "engine/render/GraphicsContext.h"

namespace lapline::app {

constexpr int kMinSide = 16, kMaxSide = 16384;

// "1280x720" -> {1280, 720}; false for anything else or a side outside 16 ... 16384.
bool parseSize(const std::string& text, PixelSize& size);
// "must be WIDTHxHEIGHT, each 16 to 16384"
CLI::Validator pixelSize();
// "must be a number of seconds from 0 to <max>"
CLI::Validator seconds(float max);

}  // namespace lapline::app

#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/ImageDecoder.h"

namespace lapline::image {

// Shrinks an image fed a row at a time, top row first, to fit within maxSide a side with its
// aspect kept (never enlarging it): each pixel of the result is the average of the block of
// pixels it covers. Only one row of sums is held, so a decoder can hand over rows as it makes
// them and never hold the whole image.
class RowScaler {
public:
    RowScaler(int width, int height, int maxSide);
    // One RGBA row of the full-size image.
    void add(const std::uint8_t* row);
    // The result, rows from the bottom up (as textures hold them).
    DecodedImage take();

private:
    void emitRow();

    int height_;
    int toWidth_ = 0, toHeight_ = 0;
    int rowsIn_ = 0;                   // rows added so far
    int outRow_ = 0;                   // rows of the result made so far
    std::vector<int> columnStart_;     // the first source column of each result column
    std::vector<std::uint64_t> sums_;  // per result column and channel
    int rowsInSums_ = 0;
    DecodedImage out_;
};

}  // namespace lapline::image

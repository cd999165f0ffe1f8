#include "engine/image/RowScaler.h"

#include <algorithm>
#include <cmath>

namespace lapline::image {

Size fitWithin(int width, int height, int maxSide) {
    const int longest = std::max(width, height);
    if (longest <= maxSide || longest <= 0)
        return {width, height};
    const double scale = static_cast<double>(maxSide) / longest;
    auto side = [&](int v) {
        return std::clamp(static_cast<int>(std::lround(v * scale)), 1, maxSide);
    };
    return {side(width), side(height)};
}

RowScaler::RowScaler(int width, int height, Size to)
    : width_(width),
      height_(height),
      to_(to),
      columnStart_(static_cast<size_t>(to.width) + 1),
      sums_(static_cast<size_t>(to.width) * 4) {
    for (int i = 0; i <= to_.width; ++i)
        columnStart_[static_cast<size_t>(i)] =
            static_cast<int>(static_cast<std::int64_t>(i) * width_ / to_.width);
    out_.width = to_.width;
    out_.height = to_.height;
    out_.rgba.resize(static_cast<size_t>(to_.width) * static_cast<size_t>(to_.height) * 4);
}

void RowScaler::add(const std::uint8_t* row) {
    if (outRow_ >= to_.height)
        return;
    for (int i = 0; i < to_.width; ++i) {
        std::uint64_t* sum = &sums_[static_cast<size_t>(i) * 4];
        for (int x = columnStart_[static_cast<size_t>(i)];
             x < columnStart_[static_cast<size_t>(i) + 1]; ++x) {
            const std::uint8_t* p = row + static_cast<size_t>(x) * 4;
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c];
        }
    }
    ++rowsInSums_;
    ++rowsIn_;
    const auto lastRowOf = [&](int out) {
        return static_cast<int>(static_cast<std::int64_t>(out + 1) * height_ / to_.height);
    };
    if (rowsIn_ == lastRowOf(outRow_))
        emitRow();
}

void RowScaler::emitRow() {
    // The file's first row is the texture's last.
    std::uint8_t* target = &out_.rgba[static_cast<size_t>(to_.height - 1 - outRow_) *
                                      static_cast<size_t>(to_.width) * 4];
    for (int i = 0; i < to_.width; ++i) {
        const auto columns = static_cast<std::uint64_t>(columnStart_[static_cast<size_t>(i) + 1] -
                                                        columnStart_[static_cast<size_t>(i)]);
        const std::uint64_t count = std::max<std::uint64_t>(columns * rowsInSums_, 1);
        for (int c = 0; c < 4; ++c) {
            std::uint64_t& sum = sums_[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)];
            target[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] =
                static_cast<std::uint8_t>((sum + count / 2) / count);
            sum = 0;
        }
    }
    rowsInSums_ = 0;
    ++outRow_;
}

DecodedImage RowScaler::take() {
    return std::move(out_);
}

}  // namespace lapline::image

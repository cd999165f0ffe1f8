/*
 * Shrinks an image by averaging blocks of source pixels while its rows arrive from the top. The
 * constructor fixes the result size and the column blocks; add sums each row into them and calls
 * emitRow when a block of rows is complete. After exactly height rows the result is full and take
 * hands it over. Both sides must be above zero, because the block bounds divide by the result
 * size.
 */
#include "engine/image/RowScaler.h"

#include <algorithm>
#include <cmath>

namespace lapline::image {

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

// Width and height within maxSide a side, the aspect kept; never larger than given.
Size fitWithin(int width, int height, int maxSide) {
    const int longest = std::max(width, height);
    if (longest <= maxSide || longest <= 0)
        return {width, height};
    const double scale = static_cast<double>(maxSide) / longest;
    auto side = [&](int v) {
        // With maxSide 512, 4000x1000 becomes 512x128. For 4000x3 the height rounds to 0 and is
        // raised to 1, so a thin image keeps a row.
        return std::clamp(static_cast<int>(std::lround(v * scale)), 1, maxSide);
    };
    return {side(width), side(height)};
}

}  // namespace

RowScaler::RowScaler(int width, int height, int maxSide) : height_(height) {
    const Size to = fitWithin(width, height, maxSide);
    toWidth_ = to.width;
    toHeight_ = to.height;
    columnStart_.resize(static_cast<size_t>(toWidth_) + 1);
    sums_.resize(static_cast<size_t>(toWidth_) * 4);
    // The extra last entry equals width and closes the final block. Shrinking 10 columns to 4
    // gives starts 0, 2, 5, 7, 10, so blocks differ by at most one column and none is skipped.
    for (int i = 0; i <= toWidth_; ++i)
        columnStart_[static_cast<size_t>(i)] =
            static_cast<int>(static_cast<std::int64_t>(i) * width / toWidth_);
    out_.width = toWidth_;
    out_.height = toHeight_;
    out_.rgba.resize(static_cast<size_t>(toWidth_) * static_cast<size_t>(toHeight_) * 4);
}

void RowScaler::add(const std::uint8_t* row) {
    // Surplus rows are ignored; emitting one would write before the start of the result.
    if (outRow_ >= toHeight_)
        return;
    for (int i = 0; i < toWidth_; ++i) {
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
        return static_cast<int>(static_cast<std::int64_t>(out + 1) * height_ / toHeight_);
    };
    // For 5 rows shrunk to 2, the blocks end after rows 2 and 5. The result is never taller than
    // the source, so one added row completes at most one block.
    if (rowsIn_ == lastRowOf(outRow_))
        emitRow();
}

void RowScaler::emitRow() {
    // The file's first row is the texture's last.
    std::uint8_t* target = &out_.rgba[static_cast<size_t>(toHeight_ - 1 - outRow_) *
                                      static_cast<size_t>(toWidth_) * 4];
    for (int i = 0; i < toWidth_; ++i) {
        const auto columns = static_cast<std::uint64_t>(columnStart_[static_cast<size_t>(i) + 1] -
                                                        columnStart_[static_cast<size_t>(i)]);
        const std::uint64_t count = std::max<std::uint64_t>(columns * rowsInSums_, 1);
        for (int c = 0; c < 4; ++c) {
            std::uint64_t& sum = sums_[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)];
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
            target[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] =
                static_cast<std::uint8_t>((sum + count / 2) / count);
            sum = 0;
        }
    }
    rowsInSums_ = 0;
    ++outRow_;
}

// Moves the pixels out, so it is meant to be called once, after the last row.
DecodedImage RowScaler::take() {
    return std::move(out_);
}

}  // namespace lapline::image

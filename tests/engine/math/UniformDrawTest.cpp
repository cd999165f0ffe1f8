#include "engine/math/UniformDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace lapline {
namespace {

// The numbers every build draws from these engines: the engines' outputs are fixed by the
// standard, and so is what is made of them here (the standard's distributions differ
// between the desktop's library and the web page's).
TEST(UniformDraw, TheSameEngineGivesTheSameNumbersOnEveryLibrary) {
    std::mt19937_64 engine(1);
    std::vector<int> integers;
    for (int k = 0; k < 6; ++k)
        integers.push_back(uniform::integer(engine, -5, 100));
    EXPECT_EQ(integers, (std::vector<int>{18, 67, 55, 91, 4, 79}));
    std::vector<float> reals;
    for (int k = 0; k < 4; ++k)
        reals.push_back(uniform::real(engine, 2.0f, 3.0f));
    EXPECT_EQ(reals, (std::vector<float>{2.47075224f, 2.07442498f, 2.56984711f, 2.63523126f}));
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    uniform::shuffle(order.begin(), order.end(), engine);
    EXPECT_EQ(order, (std::vector<int>{4, 6, 3, 7, 2, 5, 1, 0}));

    // A 32-bit engine gives two draws to each number.
    std::mt19937 narrow(7);
    std::vector<int> fromNarrow;
    for (int k = 0; k < 4; ++k)
        fromNarrow.push_back(uniform::integer(narrow, 0, 1000));
    EXPECT_EQ(fromNarrow, (std::vector<int>{932, 702, 115, 231}));
}

// An engine that gives the listed values in turn.
struct Listed {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()() { return values[next++]; }
    std::vector<result_type> values;
    size_t next = 0;
};

TEST(UniformDraw, DrawsThatWouldFavourLowNumbersAreDrawnAgain) {
    // 2^64 = 1 (mod 3): 0 alone would make 0 more likely than 1 and 2.
    Listed engine{{0, 4}};
    EXPECT_EQ(uniform::below(engine, 3), 1u);
    EXPECT_EQ(engine.next, 2u);
    Listed top{{UINT64_MAX}};
    EXPECT_EQ(uniform::below(top, 3), UINT64_MAX % 3);
}

TEST(UniformDraw, RangesHoldTheirEndsAndEmptyOnesGiveTheirStart) {
    std::mt19937_64 engine(3);
    EXPECT_EQ(uniform::integer(engine, 4, 4), 4);
    EXPECT_EQ(uniform::integer(engine, 4, 2), 4);
    EXPECT_EQ(uniform::real(engine, 1.5f, 1.5f), 1.5f);
    bool low = false, high = false;
    for (int k = 0; k < 2000; ++k) {
        const int i = uniform::integer(engine, -2, 3);
        ASSERT_GE(i, -2);
        ASSERT_LT(i, 3);
        low |= i == -2;
        high |= i == 2;
        const int wide = uniform::integer(engine, INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const float r = uniform::real(engine, -1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
    }
    EXPECT_TRUE(low && high);
    Listed last{{UINT64_MAX}};
    EXPECT_LT(uniform::unit(last), 1.0f);
}

}  // namespace
}  // namespace lapline

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"

namespace lapline {
namespace {

// The web build reads floating point through the fallback; here the library's own reader
// says what it must give, for the same texts.
template <class T>
void readsAsTheLibraryDoes(const std::string& text) {
    SCOPED_TRACE(text);
    const char* first = text.data();
    const char* last = first + text.size();
    T expected = -7, got = -7;
    const auto want = std::from_chars(first, last, expected);
    const auto have = detail::fromCharsByStrto(first, last, got);
    EXPECT_EQ(have.ec, want.ec);
    EXPECT_EQ(have.ptr - first, want.ptr - first);
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got));
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(got)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(expected)));
}

TEST(NumberText, TheFallbackReadsFloatingPointAsTheLibraryDoes) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1",
                                      "-2.5",
                                      ".5",
                                      "5.",
                                      ".",
                                      "-",
                                      "-.5",
                                      "",
                                      "1e",
                                      "1e+",
                                      "1e-3x",
                                      "2E10",
                                      "0.1",
                                      "3.4028235e38",
                                      "3.4028236e38",
                                      "3.5e38",
                                      "1e39",
                                      "1.5e-45",
                                      "7e-46",
                                      "1e-46",
                                      "1e-310",
                                      "2.5e-324",
                                      "2e-324",
                                      "1e-400",
                                      "1e400",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "0e999999",
                                      "0.0000000000000000000001e-400",
                                      "123456789012345678901234567890",
                                      "9007199254740993",
                                      "4.9406564584124654e-324",
                                      "inf",
                                      "-INF",
                                      "infinity",
                                      "Infinity",
                                      "infx",
                                      "infinit",
                                      "nan",
                                      "NaN",
                                      "-nan",
                                      "nan(12)",
                                      "nan(ab_1)",
                                      "nan(",
                                      "nan(1",
                                      "nan()",
                                      "0x1p3",
                                      "+1",
                                      " 1",
                                      "1,5",
                                      "1.2.3",
                                      "00012",
                                      "1e0400",
                                      "12e-3000"};
    // Random decimal texts at the edges of rounding: long digit strings, every exponent.
    std::mt19937_64 random(26);
    for (int k = 0; k < 2000; ++k) {
        std::string t = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 25);
        for (int d = 0; d < digits; ++d)
            t += static_cast<char>('0' + random() % 10);
        if (random() % 2)
            t.insert(t.size() - static_cast<size_t>(random() % static_cast<unsigned>(digits)), ".");
        t += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        texts.push_back(t);
    }
    for (const std::string& text : texts) {
        readsAsTheLibraryDoes<float>(text);
        readsAsTheLibraryDoes<double>(text);
    }
}

}  // namespace
}  // namespace lapline

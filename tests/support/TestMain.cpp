#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Every test program gets its own persistent data folder, so no test touches a player's save.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto dir =
        std::filesystem::temp_directory_path() / ("lapline-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("LAPLINE_DATA_DIR", dir.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

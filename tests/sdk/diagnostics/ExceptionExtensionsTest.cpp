#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/device/Device.h"
#include "sdk/diagnostics/ExceptionExtensions.h"

namespace {

using namespace ExceptionExtensions;

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = lapline::device::facts();
        lapline::device::setFacts({"Linux 6.1.0 x86_64", "PC", "Desktop", "rig", "0a1b2c", 16384});
    }
    void TearDown() override { lapline::device::setFacts(saved_); }

    const StackFrameInfo frame{"TovarnSDKSlim", "Utils", "OpenStore"};

private:
    lapline::device::DeviceFacts saved_;
};

const std::string kHead =
    "Exception Location:\r\n"
    "   Namespace: TovarnSDKSlim\r\n"
    "   Class Name: Utils\r\n"
    "   Method Name: OpenStore\r\n"
    "Exception Information:\r\n";

const std::string kDevice =
    "Device Info:\r\n"
    "   Device OS: Linux 6.1.0 x86_64 \r\n"
    "   Device Model: PC \r\n"
    "   Device Type: Desktop \r\n"
    "   Device Name: rig \r\n"
    "   Device ID: 0a1b2c \r\n"
    "   Device Memory: 16384 \r\n";

TEST_F(ReportTest, PlainErrorGivesTheFixedPieces) {
    const std::runtime_error error("no store");
    EXPECT_EQ(ToLogString(error, frame), kHead +
                                             "   Message: no store\r\n"
                                             "   Source: \r\n"
                                             "\r\n"
                                             "Stack Trace: \r\n"
                                             " \r\n"
                                             "\r\n" +
                                             kDevice);
}

TEST_F(ReportTest, TracedErrorWithInnerErrorShowsOneInnerLevel) {
    const ErrorTrace outerTrace("lapline", "at TovarnSDKSlim.Utils.OpenStore () in Utils.cpp:10");
    struct Outer : std::runtime_error, ErrorTrace {
        Outer(const ErrorTrace& trace) : std::runtime_error("open failed"), ErrorTrace(trace) {}
    };
    struct Inner : std::runtime_error, ErrorTrace {
        Inner()
            : std::runtime_error("bad url"),
              ErrorTrace("netlib", "at Net.Url.Parse () in Url.cpp:3") {}
    };
    try {
        try {
            try {
                throw std::logic_error("deepest");
            } catch (...) {
                std::throw_with_nested(Inner());
            }
        } catch (...) {
            std::throw_with_nested(Outer(outerTrace));
        }
    } catch (const std::exception& error) {
        const std::string report = ToLogString(error, frame);
        EXPECT_EQ(report, kHead +
                              "   Message: open failed\r\n"
                              "   Source: lapline\r\n"
                              "\r\n"
                              "Stack Trace: \r\n"
                              " at TovarnSDKSlim.Utils.OpenStore () in Utils.cpp:10\r\n"
                              "\r\n"
                              "   \r\n"
                              "Inner Exception Info:\r\n"
                              "      Message: bad url\r\n"
                              "      Source: netlib\r\n"
                              "      Stack Trace: at Net.Url.Parse () in Url.cpp:3\r\n" +
                              kDevice);
        EXPECT_EQ(report.find("deepest"), std::string::npos);
    }
}

struct CarSave {
    std::string carName;
    int price = 0;
    lapline::Vec3 spawn;
    std::vector<int> laps;
    std::optional<float> best;
    static constexpr auto serialMembers() {
        using Serialization::member;
        return std::tuple{member("carName", &CarSave::carName), member("price", &CarSave::price),
                          member("spawn", &CarSave::spawn), member("laps", &CarSave::laps),
                          member("best", &CarSave::best)};
    }
};

TEST_F(ReportTest, AdditionalObjectIsDumpedOneLevelBeforeTheDevice) {
    const CarSave car{"Red", 100, {1, 2.5f, -3}, {1, 2, 3}, std::nullopt};
    const std::string report = ToLogString(std::runtime_error("x"), frame, &car);
    const std::string expected =
        "Stack Trace: \r\n \r\n\r\n"
        "Additional Object Info\r\n"
        "   CarSave { carName = \"Red\", price = 100, spawn = (1, 2.5, -3), laps = [3 items], "
        "best = null }\r\n" +
        kDevice;
    EXPECT_TRUE(report.ends_with(expected)) << report;

    const CarSave* none = nullptr;
    EXPECT_EQ(ToLogString(std::runtime_error("x"), frame, none),
              ToLogString(std::runtime_error("x"), frame));
}

TEST_F(ReportTest, LocationDefaultsToTheCatchingFunction) {
    const std::string report = ToLogString(TracedError("boom"));
    EXPECT_NE(report.find("   Method Name: TestBody\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("ReportTest_LocationDefaultsToTheCatchingFunction_Test"),
              std::string::npos);
    EXPECT_NE(report.find(" at {anonymous}.ReportTest_LocationDefaultsToTheCatchingFunction_Test."
                          "TestBody () in ExceptionExtensionsTest.cpp:"),
              std::string::npos)
        << report;
}

TEST(StackFrameInfoTest, ReadsTheCompilersFunctionNames) {
    struct Case {
        const char* functionName;
        StackFrameInfo expected;
    };
    const std::vector<Case> cases = {
        {"void TovarnSDKSlim::Utils::OpenStore(int)", {"TovarnSDKSlim", "Utils", "OpenStore"}},
        {"static T TovarnSDKSlim::Singleton<T>::Instance() [with T = A::B]",
         {"TovarnSDKSlim", "Singleton", "Instance"}},
        {"std::vector<std::pair<int, int> > a::b::Grid::cells(const std::string&) const",
         {"a.b", "Grid", "cells"}},
        {"QuillPromo::Loader::Loader()", {"QuillPromo", "Loader", "Loader"}},
        {"bool Race::Car::operator<(const Race::Car&) const", {"Race", "Car", "operator<"}},
        {"void Race::Car::operator()(int)", {"Race", "Car", "operator()"}},
        {"void Race::operators::Car::run()", {"Race.operators", "Car", "run"}},
        {"int Race::Car::operatorCount() const", {"Race", "Car", "operatorCount"}},
        {"Race::Car::operator bool() const", {"Race", "Car", "operator bool"}},
        {"Race::Car::drive()::<lambda(int)>", {"Race", "Car", "drive"}},
        {"int main()", {"", "", "main"}},
        {"void Free::helper()", {"", "Free", "helper"}},
    };
    for (const auto& c : cases) {
        const StackFrameInfo got = StackFrameInfo::FromFunctionName(c.functionName);
        EXPECT_EQ(got.Namespace, c.expected.Namespace) << c.functionName;
        EXPECT_EQ(got.ClassName, c.expected.ClassName) << c.functionName;
        EXPECT_EQ(got.MethodName, c.expected.MethodName) << c.functionName;
    }
}

}  // namespace

#pragma once

#include <string>
#include <vector>

namespace lapline::app {

// The times between the frames of a windowed run, for the line the run ends with: how
// steady the pace was matters more than the average.
class FrameTimes {
public:
    void add(double seconds) { times_.push_back(seconds); }
    size_t count() const { return times_.size(); }
    // "median 16.7 ms, 1 % of frames slower than 17.9 ms"; empty without frames.
    std::string summary() const;

private:
    std::vector<double> times_;
};

}  // namespace lapline::app

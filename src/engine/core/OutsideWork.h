#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lapline {

// When the game sees the outcome of work done outside its frames: a web transfer, a job on a
// worker thread.
enum class OutsideClock {
    // Headless: a fixed latency of the world's real time (which the frames count, whatever
    // the machine's speed) after the work began, and never in the frame it began in. The
    // frame that reaches that moment waits in wall time for the work, up to the work's own
    // patience. An outcome may ask to be seen later still: a timeout is seen when it ran out.
    Simulated,
    // In a window: in the first frame after the work finished, as on a phone.
    Wall,
};

namespace detail {
class OutsideWork;
}

// One piece of outside work the game awaits, begun with World::beginOutsideJob. Copies may go
// to the thread doing the work. A job of no world (default-made, or its world gone) drops
// what it is given.
class OutsideJob {
public:
    OutsideJob() = default;

    // Any thread; the first of finish and cancel counts. `outcome` runs on the main thread at
    // step 5 of the frame the game sees the job in. Under the simulated clock the job is not
    // seen sooner than `notSoonerThan` seconds after it began.
    void finish(std::function<void()> outcome, double notSoonerThan = 0) const;
    // The game no longer awaits it: no frame waits for it and a later finish is dropped.
    void cancel() const;
    // Begun by a world.
    explicit operator bool() const { return id_ != 0; }

private:
    friend class detail::OutsideWork;
    OutsideJob(std::weak_ptr<detail::OutsideWork> work, std::uint64_t id)
        : work_(std::move(work)), id_(id) {}

    std::weak_ptr<detail::OutsideWork> work_;
    std::uint64_t id_ = 0;
};

namespace detail {

// The outside work one world awaits. Jobs are begun, taken and given up on the main thread;
// finish and cancel may come from any thread.
class OutsideWork : public std::enable_shared_from_this<OutsideWork> {
public:
    using WallClock = std::chrono::steady_clock;
    // Waits at most the given wall time for outside work to move on; false when it has
    // nothing to wait for.
    using Pump = std::function<bool(std::chrono::milliseconds)>;

    OutsideJob begin(double now, std::int64_t frame, double latency, double patience,
                     std::function<void()> onGiveUp);
    void finish(std::uint64_t id, std::function<void()> outcome, double notSoonerThan);
    void cancel(std::uint64_t id);

    // What the game sees in this frame (`now` is the world's real time), in the order the
    // jobs began. Under the simulated clock it first waits for every job due by now, pumping
    // the work between looks; a job that outlasts its patience is given up (its onGiveUp is
    // what is seen).
    std::vector<std::function<void()>> takeSeen(OutsideClock clock, double now, std::int64_t frame,
                                                const Pump& pump);
    // Whether takeSeen at `now` in `frame` under the simulated clock would wait for work that is
    // not finished yet (and whose patience has not run out).
    bool wouldWait(double now, std::int64_t frame) const;
    // Drops every job; later finishes are dropped too.
    void close();
    std::size_t awaited() const;

private:
    struct Job {
        std::uint64_t id = 0;
        double startedAt = 0;
        std::int64_t startedInFrame = 0;
        double latency = 0;
        WallClock::time_point giveUpAt;
        std::function<void()> onGiveUp;
        bool finished = false;
        double notSoonerThan = 0;
        std::function<void()> outcome;
    };
    static bool seenBy(const Job& job, OutsideClock clock, double now, std::int64_t frame);
    static bool waitsFor(const Job& job, double now, std::int64_t frame);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;  // in the order they began
    std::uint64_t nextId_ = 1;
    bool closed_ = false;
};

}  // namespace detail

}  // namespace lapline

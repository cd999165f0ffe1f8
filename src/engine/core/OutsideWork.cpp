#include "engine/core/OutsideWork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace lapline {

namespace {
// Steps of the world's real time are sums of frame times: a due moment is met, not missed by
// a rounding.
constexpr double kSlack = 1e-9;
constexpr auto kLook = std::chrono::milliseconds(1);
}  // namespace

void OutsideJob::finish(std::function<void()> outcome, double notSoonerThan) const {
    if (auto work = work_.lock())
        work->finish(id_, std::move(outcome), notSoonerThan);
}

void OutsideJob::cancel() const {
    if (auto work = work_.lock())
        work->cancel(id_);
}

namespace detail {

OutsideJob OutsideWork::begin(double now, std::int64_t frame, double latency, double patience,
                              std::function<void()> onGiveUp) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    const auto wait = std::chrono::duration<double>(std::max(0.0, patience));
    Job& job = jobs_.emplace_back();
    job.id = id;
    job.startedAt = now;
    job.startedInFrame = frame;
    job.latency = std::max(0.0, latency);
    job.giveUpAt = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(wait);
    job.onGiveUp = std::move(onGiveUp);
    return OutsideJob(weak_from_this(), id);
}

void OutsideWork::finish(std::uint64_t id, std::function<void()> outcome, double notSoonerThan) {
    {
        std::lock_guard lock(mutex_);
        const auto job =
            std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& j) { return j.id == id; });
        if (closed_ || job == jobs_.end() || job->finished)
            return;
        job->finished = true;
        job->outcome = std::move(outcome);
        job->notSoonerThan = notSoonerThan;
    }
    changed_.notify_all();
}

void OutsideWork::cancel(std::uint64_t id) {
    std::function<void()> dropped;  // let go outside the lock: it may own what it captured
    {
        std::lock_guard lock(mutex_);
        const auto job =
            std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& j) { return j.id == id; });
        if (job == jobs_.end())
            return;
        dropped = std::move(job->outcome);
        jobs_.erase(job);
    }
    changed_.notify_all();
}

bool OutsideWork::seenBy(const Job& job, OutsideClock clock, double now, std::int64_t frame) {
    if (!job.finished)
        return false;
    if (clock == OutsideClock::Wall)
        return true;
    const double due = job.startedAt + std::max(job.latency, job.notSoonerThan);
    return frame > job.startedInFrame && now + kSlack >= due;
}

bool OutsideWork::waitsFor(const Job& job, double now, std::int64_t frame) {
    return !job.finished && frame > job.startedInFrame &&
           now + kSlack >= job.startedAt + job.latency;
}

std::vector<std::function<void()>> OutsideWork::takeSeen(OutsideClock clock, double now,
                                                         std::int64_t frame, const Pump& pump) {
    std::unique_lock lock(mutex_);
    if (clock == OutsideClock::Simulated) {
        for (;;) {
            const auto waiting = std::find_if(
                jobs_.begin(), jobs_.end(), [&](const Job& j) { return waitsFor(j, now, frame); });
            if (waiting == jobs_.end())
                break;
            if (WallClock::now() >= waiting->giveUpAt) {
                log::warning("Outside work " + std::to_string(waiting->id) +
                             " did not finish in its time; the game goes on without it");
                waiting->finished = true;
                waiting->outcome = std::move(waiting->onGiveUp);
                waiting->notSoonerThan = 0;
                continue;
            }
            lock.unlock();
            const bool pumped = pump && pump(kLook);
            lock.lock();
            if (!pumped)
                changed_.wait_for(lock, kLook);
        }
    }
    std::vector<std::function<void()>> seen;
    std::erase_if(jobs_, [&](Job& j) {
        if (!seenBy(j, clock, now, frame))
            return false;
        if (j.outcome)
            seen.push_back(std::move(j.outcome));
        return true;
    });
    return seen;
}

bool OutsideWork::wouldWait(double now, std::int64_t frame) const {
    std::lock_guard lock(mutex_);
    const auto wallNow = WallClock::now();
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
        return waitsFor(j, now, frame) && wallNow < j.giveUpAt;
    });
}

void OutsideWork::close() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(jobs_);
    }
    changed_.notify_all();
}

std::size_t OutsideWork::awaited() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace detail

}  // namespace lapline

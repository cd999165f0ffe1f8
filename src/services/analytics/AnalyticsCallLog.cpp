#include "services/analytics/AnalyticsCallLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline::services {

AnalyticsCallLog::~AnalyticsCallLog() {
    closeLocked();
}

std::string AnalyticsCallLog::line(const AnalyticsCall& call) {
    nlohmann::ordered_json json;
    json["service"] = call.service;
    json["call"] = call.call;
    json["arguments"] =
        call.arguments.is_null() ? nlohmann::ordered_json::object() : call.arguments;
    // Event texts come from callers; invalid UTF-8 is replaced rather than failing the call.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsCallLog::record(std::string service, std::string call,
                              nlohmann::ordered_json arguments) {
    if (arguments.is_null())
        arguments = nlohmann::ordered_json::object();
    AnalyticsCall entry{std::move(service), std::move(call), std::move(arguments),
                        std::this_thread::get_id()};
    std::string text = line(entry) + '\n';

    std::lock_guard lock(mutex_);
    if (fd_ < 0 && !fileFailed_)
        openLocked(path_ ? *path_ : folders::persistentData() / kDefaultFileName);
    if (fd_ >= 0) {
        // One write per line: a crash can cut only the line being written.
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                log::error(std::string("Analytics log: cannot write: ") + std::strerror(errno));
                closeLocked();
                fileFailed_ = true;
                break;
            }
            data += n;
            left -= static_cast<size_t>(n);
        }
    }
    calls_.push_back(std::move(entry));
    if (calls_.size() > kMemoryLimit)
        calls_.pop_front();
}

std::vector<AnalyticsCall> AnalyticsCallLog::calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<AnalyticsCall> AnalyticsCallLog::calls(std::string_view service) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsCall> found;
    for (const auto& c : calls_) {
        if (c.service == service)
            found.push_back(c);
    }
    return found;
}

void AnalyticsCallLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void AnalyticsCallLog::setFile(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    closeLocked();
    fileFailed_ = false;
    path_ = std::move(path);
}

void AnalyticsCallLog::resetFile() {
    std::lock_guard lock(mutex_);
    closeLocked();
    fileFailed_ = false;
    path_.reset();
}

std::optional<std::filesystem::path> AnalyticsCallLog::file() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void AnalyticsCallLog::openLocked(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > kFileLimit) {
        auto previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
        if (ec)
            log::warning("Analytics log: cannot set aside " + path.string() + ": " + ec.message());
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        fileFailed_ = true;
        log::error("Analytics log: cannot open " + path.string() + ": " + std::strerror(errno));
        return;
    }
    path_ = path;
}

void AnalyticsCallLog::closeLocked() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

}  // namespace lapline::services

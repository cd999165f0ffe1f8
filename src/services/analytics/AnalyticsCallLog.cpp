#include "services/analytics/AnalyticsCallLog.h"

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
    if (!file_.isOpen() && !fileFailed_)
        openLocked(path_ ? *path_ : folders::persistentData() / kDefaultFileName);
    // One write per line: a crash can cut only the line being written.
    std::string error;
    if (file_.isOpen() && !file_.append(text, error)) {
        log::error("Analytics log: " + error);
        fileFailed_ = true;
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
    std::string error;
    if (!file_.open(path, kFileLimit, error)) {
        fileFailed_ = true;
        log::error("Analytics log: " + error + "; calls are kept in memory only");
        return;
    }
    path_ = path;
}

void AnalyticsCallLog::closeLocked() {
    file_.close();
}

}  // namespace lapline::services

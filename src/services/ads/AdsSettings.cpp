#include "services/ads/AdsSettings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"

namespace lapline::services::ads {

namespace {

using nlohmann::json;

void warn(const std::string& text) {
    log::warning("Ads settings: " + text);
}

// Readers of one member: a missing member keeps the default, a wrong one warns.
class Section {
public:
    Section(const json& data, std::string name) : name_(std::move(name)) {
        static const json empty = json::object();
        data_ = &empty;
        if (name_.empty()) {
            data_ = &data;
            return;
        }
        const auto it = data.find(name_);
        if (it == data.end())
            return;
        if (it->is_object())
            data_ = &*it;
        else
            warn(name_ + " is not an object");
    }

    template <class Number>
    void number(const char* member, Number& into, double min, double max) const {
        const json* v = find(member);
        if (!v)
            return;
        if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max)
            into = v->get<Number>();
        else
            bad(member, "a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    void flag(const char* member, bool& into) const {
        if (const json* v = find(member)) {
            if (v->is_boolean())
                into = v->get<bool>();
            else
                bad(member, "true or false");
        }
    }
    void text(const char* member, std::string& into) const {
        if (const json* v = find(member)) {
            if (v->is_string())
                into = v->get<std::string>();
            else
                bad(member, "a text");
        }
    }
    void texts(const char* member, std::vector<std::string>& into) const {
        const json* v = find(member);
        if (!v)
            return;
        bool ok = v->is_array();
        for (const json& item : ok ? *v : json::array())
            ok = ok && item.is_string();
        if (ok)
            into = v->get<std::vector<std::string>>();
        else
            bad(member, "a list of texts");
    }
    // [min, max] seconds, or one number for both.
    void range(const char* member, float& min, float& max) const {
        const json* v = find(member);
        if (!v)
            return;
        if (v->is_number() && v->get<double>() >= 0) {
            min = max = v->get<float>();
            return;
        }
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number() &&
            (*v)[0].get<double>() >= 0 && (*v)[0].get<double>() <= (*v)[1].get<double>()) {
            min = (*v)[0].get<float>();
            max = (*v)[1].get<float>();
            return;
        }
        bad(member, "seconds, or [least, most] seconds");
    }

private:
    const json* find(const char* member) const {
        const auto it = data_->find(member);
        return it == data_->end() ? nullptr : &*it;
    }
    void bad(const char* member, const std::string& expected) const {
        warn((name_.empty() ? "" : name_ + ".") + member + " is not " + expected);
    }

    const json* data_;
    std::string name_;
};

constexpr double kHour = 3600;

void readFormat(const Section& s, FormatSettings& f) {
    s.texts("adUnits", f.adUnits);
    s.number("fillRate", f.fillRate, 0, 1);
    s.range("loadLatency", f.minLoadLatency, f.maxLoadLatency);
    s.text("noFillMessage", f.noFillMessage);
    s.text("creative", f.creative);
}

void readFullScreen(const Section& s, FullScreenSettings& f) {
    readFormat(s, f);
    s.number("closeButtonDelay", f.closeButtonDelay, 0, kHour);
    s.number("headlessCloseAfter", f.headlessCloseAfter, 0, kHour);
    s.number("showFailRate", f.showFailRate, 0, 1);
    s.text("showFailMessage", f.showFailMessage);
}

}  // namespace

AdsSettings AdsSettings::load() {
    return load(folders::appData() / "config" / kFileName,
                folders::persistentData() / "config" / kFileName);
}

AdsSettings AdsSettings::load(const std::filesystem::path& shipped,
                              const std::optional<std::filesystem::path>& user) {
    std::error_code ec;
    if (!std::filesystem::exists(shipped, ec))
        warn("no " + shipped.string() + "; the test network uses its defaults");
    const json data = config::read(shipped, user, "Ads settings");

    AdsSettings s;
    const Section top(data, "");
    top.number("seed", s.seed, 0, 9.0e15);
    top.number("density", s.density, 0, 16);
    top.text("unknownAdUnitMessage", s.unknownAdUnitMessage);
    const Section init(data, "initialization");
    init.flag("completes", s.initializationCompletes);
    init.number("latency", s.initializationLatency, 0, kHour);
    readFormat(Section(data, "banner"), s.banner);
    readFullScreen(Section(data, "interstitial"), s.interstitial);
    const Section rewarded(data, "rewarded");
    readFullScreen(rewarded, s.rewarded);
    rewarded.number("duration", s.rewarded.duration, 0, kHour);
    rewarded.number("rewardAfter", s.rewarded.rewardAfter, 0, kHour);
    rewarded.text("rewardType", s.rewarded.rewardType);
    rewarded.number("rewardAmount", s.rewarded.rewardAmount, 0, 1.0e9);
    return s;
}

}  // namespace lapline::services::ads

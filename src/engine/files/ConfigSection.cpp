#include "engine/files/ConfigSection.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace lapline::config {

using nlohmann::json;

Section::Section(const json& data, std::string name, std::string what)
    : name_(std::move(name)), what_(std::move(what)) {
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
        log::warning(what_ + ": " + name_ + " is not an object");
}

void Section::flag(const char* member, bool& into) const {
    if (const json* v = find(member)) {
        if (v->is_boolean())
            into = v->get<bool>();
        else
            bad(member, "true or false");
    }
}

void Section::text(const char* member, std::string& into) const {
    if (const json* v = find(member)) {
        if (v->is_string())
            into = v->get<std::string>();
        else
            bad(member, "a text");
    }
}

void Section::texts(const char* member, std::vector<std::string>& into) const {
    const json* v = find(member);
    if (!v)
        return;
    const bool allTexts = v->is_array() && std::all_of(v->begin(), v->end(), [](const json& item) {
                              return item.is_string();
                          });
    if (allTexts)
        into = v->get<std::vector<std::string>>();
    else
        bad(member, "a list of texts");
}

void Section::range(const char* member, float& min, float& max) const {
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

const json* Section::find(const char* member) const {
    const auto it = data_->find(member);
    return it == data_->end() ? nullptr : &*it;
}

void Section::bad(const char* member, const std::string& expected) const {
    log::warning(what_ + ": " + (name_.empty() ? "" : name_ + ".") + member + " is not " +
                 expected);
}

}  // namespace lapline::config

#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lapline::config {

// Reads the members of one object of a settings file (config::read) into fields. A missing
// member keeps the field's value; so does one of the wrong type or outside its range, with a
// warning "<what>: <section>.<member> is not ..." that quotes none of the value (settings may
// hold keys).
class Section {
public:
    // The member `name` of `data`, or the whole of it when the name is empty. A member that is
    // not an object reads as an empty one, with a warning. `data` must outlive the section.
    Section(const nlohmann::json& data, std::string name, std::string what);

    template <class Number>
    void number(const char* member, Number& into, double min, double max) const {
        const nlohmann::json* v = find(member);
        if (!v)
            return;
        if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max)
            into = v->get<Number>();
        else
            bad(member, "a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    void flag(const char* member, bool& into) const;
    void text(const char* member, std::string& into) const;
    void texts(const char* member, std::vector<std::string>& into) const;
    // [least, most] seconds, or one number for both.
    void range(const char* member, float& min, float& max) const;

private:
    const nlohmann::json* find(const char* member) const;
    void bad(const char* member, const std::string& expected) const;

    const nlohmann::json* data_;
    std::string name_;
    std::string what_;
};

}  // namespace lapline::config

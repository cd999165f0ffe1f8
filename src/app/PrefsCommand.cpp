#include "app/PrefsCommand.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/Arguments.h"
#include "engine/core/NumberText.h"
#include "engine/core/Quote.h"
#include "engine/prefs/SettingsStore.h"
#include "frontend/StoredSettings.h"

namespace lapline::app {

namespace {

struct PrefsArgs {
    std::string key;
    std::string type;
    std::string value;
};

std::string typeOf(const SettingsStore::Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

std::string textOf(const SettingsStore::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) {
        char buffer[32];
        auto [end, ec] = lapline::toChars(buffer, buffer + sizeof buffer, *f);
        return ec == std::errc() ? std::string(buffer, end) : std::to_string(*f);
    }
    return std::get<std::string>(v);
}

int fail(const std::string& message) {
    std::cerr << "lapline prefs: " << message << '\n';
    return 2;
}

// Not a bad argument: the store could not take the change.
int notSaved(const SettingsStore& store) {
    std::cerr << "lapline prefs: the change was not saved: " << store.problem() << '\n';
    return 1;
}

int setValue(SettingsStore& store, const PrefsArgs& a) {
    const char* begin = a.value.data();
    const char* end = begin + a.value.size();
    if (a.type == "int") {
        std::int32_t v = 0;
        auto [ptr, ec] = lapline::fromChars(begin, end, v);
        if (ec != std::errc() || ptr != end || a.value.empty()) {
            return fail(quote(a.value) + " is not a 32-bit integer");
        }
        store.setInt(a.key, v);
    } else if (a.type == "float") {
        float v = 0;
        auto [ptr, ec] = lapline::fromChars(begin, end, v);
        if (ec != std::errc() || ptr != end || a.value.empty() || !std::isfinite(v)) {
            return fail(quote(a.value) + " is not a number");
        }
        store.setFloat(a.key, v);
    } else if (a.type == "string") {
        store.setString(a.key, a.value);
    } else {
        return fail("type must be int, float or string, not " + quote(a.type));
    }
    return store.save() ? 0 : notSaved(store);
}

}  // namespace

void addPrefsCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<PrefsArgs>();
    auto* prefs = app.add_subcommand("prefs", "Inspect or change the saved settings");
    prefs->require_subcommand(1);

    prefs->add_subcommand("list", "Every key with its type and value")->callback([&exitCode] {
        for (const auto& e : SettingsStore::shared().entries()) {
            std::cout << e.key << '\t' << typeOf(e.value) << '\t' << textOf(e.value) << '\n';
        }
        exitCode = 0;
    });

    prefs->add_subcommand("keys", "Every key the game uses: type, default, writer, meaning")
        ->callback([&exitCode] {
            constexpr const char* types[] = {"int", "float", "string"};
            for (const auto& k : stored::table()) {
                std::cout << k.name << '\t' << types[static_cast<int>(k.type)] << '\t'
                          << (k.defaultValue.empty() ? "-" : k.defaultValue) << '\t' << k.writtenBy
                          << '\t' << k.meaning << '\n';
            }
            exitCode = 0;
        });

    auto* get = prefs->add_subcommand("get", "Print one value");
    get->add_option("KEY", args->key)->required();
    get->callback([args, &exitCode] {
        const auto value = SettingsStore::shared().get(args->key);
        if (!value) {
            exitCode = fail("no key " + quote(args->key));
            exitCode = 1;
            return;
        }
        std::cout << textOf(*value) << '\n';
        exitCode = 0;
    });

    auto* set = prefs->add_subcommand("set", "Set a value and save");
    set->add_option("KEY", args->key)->required()->check(notEmpty());
    set->add_option("TYPE", args->type, "int, float or string")->required();
    set->add_option("VALUE", args->value)->required();
    set->callback([args, &exitCode] { exitCode = setValue(SettingsStore::shared(), *args); });

    auto* del = prefs->add_subcommand("delete", "Remove a key and save");
    del->add_option("KEY", args->key)->required()->check(notEmpty());
    del->callback([args, &exitCode] {
        SettingsStore& store = SettingsStore::shared();
        if (!store.hasKey(args->key)) {
            fail("no key " + quote(args->key));
            exitCode = 1;
            return;
        }
        store.deleteKey(args->key);
        exitCode = store.save() ? 0 : notSaved(store);
    });
}

}  // namespace lapline::app

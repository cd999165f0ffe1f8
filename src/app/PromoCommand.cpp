/*
 * Shows or removes the cross-promotion cache file. Both paths ask Quill_Ads where the file is;
 * printing decodes it through GetData, while clearing deletes it without reading it. Failures go
 * to standard error with exit code 1.
 */
#include "app/PromoCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "crosspromo/Quill_Ads.h"
#include "engine/json/JsonRecord.h"

namespace lapline::app {

namespace {

int printCache() {
    const auto path = QuillPromo::Quill_Ads::CacheFilePath();
    std::error_code ec;
    // Checked apart from GetData so that a missing file and one with the wrong content get
    // different messages.
    if (!std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "lapline promo cache: no cache file at %s\n", path.c_str());
        return 1;
    }
    const auto data = QuillPromo::Quill_Ads::GetData();
    if (!data) {
        std::fprintf(stderr, "lapline promo cache: %s does not hold a cross-promotion cache\n",
                     path.c_str());
        return 1;
    }
    std::printf("%s\n", json_record::toJson(*data).dump(2).c_str());
    return 0;
}

int clearCache() {
    const auto path = QuillPromo::Quill_Ads::CacheFilePath();
    std::error_code ec;
    if (std::filesystem::remove(path, ec)) {
        std::printf("Removed %s\n", path.c_str());
        return 0;
    }
    // remove returns false both for an absent file and for a failure, but only the failure sets
    // ec. An absent file therefore counts as success.
    if (ec) {
        std::fprintf(stderr, "lapline promo cache: cannot remove %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::printf("No cache file at %s\n", path.c_str());
    return 0;
}

}  // namespace

void addPromoCommand(CLI::App& app, int& exitCode) {
    auto* promo = app.add_subcommand("promo", "The cross-promotion data of this device");
    promo->require_subcommand(1);
    // The parser writes the flag through a reference after this function has returned, so it lives
    // on the heap and the callback's copy of the pointer keeps it alive.
    auto clear = std::make_shared<bool>(false);
    auto* cache = promo->add_subcommand(
        "cache", "Print the cached remote settings, apps list and creative group as JSON");
    cache->add_flag("--clear", *clear, "Remove the cache file instead");
    cache->callback([clear, &exitCode] { exitCode = *clear ? clearCache() : printCache(); });
}

}  // namespace lapline::app

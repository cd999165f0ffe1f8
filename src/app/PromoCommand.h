#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// `lapline promo cache [--clear]`: the cross-promotion cache file as JSON, or removed.
void addPromoCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app

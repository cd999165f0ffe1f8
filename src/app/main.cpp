#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Lapline: a 3D arcade car-racing game. Without a command it opens the game in a window."};
    app.require_subcommand(0, 1);
    lapline::app::addCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return 0;
    } catch (const CLI::RuntimeError& e) {
        // The program cannot start here (its folders); said in one line.
        std::cerr << "lapline: " << e.what() << '\n';
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        std::cerr << lapline::app::parseErrorLine(app, e) << '\n';
        return 2;
    }
    return lapline::app::exitCode();
}

/*
 * Builds the manifest subcommands and runs one editor operation per invocation. The parser fills a
 * shared ManifestArgs, the chosen subcommand's callback hands its operation to run, and run opens
 * the editor, captures the log and turns a manifest error into exit code 1. Operations that edit
 * describe their outcome through report, while those that read print the value themselves. The
 * result leaves through the caller's exitCode reference: 0 for success or nothing to change, 1 for
 * a failed operation, 2 for an empty argument.
 */
#include "app/ManifestCommand.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "sdk/manifest/AndroidManifestEditor.h"

namespace lapline::app {

namespace {

using TovarnSDKSlim::AndroidManifestEditor;

// One instance serves all the subcommands, since the options are bound to its members. An unset
// package asks for the current name; a set one asks for a change.
struct ManifestArgs {
    std::string file;
    std::string name;
    std::string value;
    std::optional<std::string> package;
};

constexpr char kPrefix[] = "lapline manifest: ";

int fail(const std::string& message, int code) {
    std::cerr << kPrefix << message << '\n';
    return code;
}

// The attribute test that picks a meta-data entry by name: app_id gives android:name='app_id'. Get
// and set share it, so both look up the same entry.
std::string entryTest(const std::string& name) {
    return "android:name='" + name + "'";
}

// Runs one operation with its log lines kept off standard error (they still reach the log
// file); a change prints its line, no change prints why. Errors are one line, exit 1.
using Operation = std::function<int(const AndroidManifestEditor&, const LogCapture&)>;

int run(const Operation& operation, const ManifestArgs& args) {
    const AndroidManifestEditor editor(args.file.empty() ? AndroidManifestEditor::ProjectManifest()
                                                         : std::filesystem::path(args.file));
    try {
        // The capture lives inside the try block, so it has already ended when the handler prints
        // the error.
        const LogCapture log(true);
        return operation(editor, log);
    } catch (const TovarnSDKSlim::AndroidManifestError& e) {
        return fail(e.what(), 1);
    }
}

// Both outcomes return 0: an edit that finds nothing to do is not a failure. The text printed for
// a change is what was logged while the capture was active.
int report(bool changed, const LogCapture& log, const std::string& unchanged) {
    if (!changed) {
        std::cout << "unchanged: " << unchanged << '\n';
        return 0;
    }
    for (const LogLine& line : log.lines())
        std::cout << line.text << '\n';
    return 0;
}

}  // namespace

// The callbacks write exitCode during the parse, after this function has returned, so the caller's
// variable must outlive the parse.
void addManifestCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<ManifestArgs>();
    auto* manifest = app.add_subcommand("manifest", "Read or edit an Android manifest");
    manifest->add_option("--file", args->file,
                         "The manifest (default: Plugins/Android/AndroidManifest.xml of the "
                         "application data folder)");
    manifest->require_subcommand(1);

    // NAME, then VALUE when the command takes one; an empty NAME is a usage error (2).
    auto command = [&](const char* name, const char* help, bool takesValue, Operation operation) {
        auto* sub = manifest->add_subcommand(name, help);
        sub->add_option("NAME", args->name)->required();
        if (takesValue)
            sub->add_option("VALUE", args->value)->required();
        // operation is a parameter and would be gone by the time of the call, so it is copied; the
        // copied pointer keeps the arguments alive.
        sub->callback([args, &exitCode, operation] {
            exitCode =
                args->name.empty() ? fail("NAME must not be empty", 2) : run(operation, *args);
        });
    };

    command("get", "Print the android:value of the meta-data entry NAME", false,
            [args](const AndroidManifestEditor& editor, const LogCapture&) {
                const std::string value = editor.FetchAndroidManifestData(entryTest(args->name));
                // An entry with an empty value is treated like a missing one.
                if (value.empty())
                    return fail("no meta-data entry " + args->name + " with a value", 1);
                std::cout << value << '\n';
                return 0;
            });
    command("set", "Change the android:value of the meta-data entry NAME", true,
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                const std::string test = entryTest(args->name);
                if (editor.SaveAndroidManifestData(args->value, test))
                    return report(true, log, "");
                // A false from the save does not tell a missing entry from one that already
                // matches, so the value is read back. If 5 is stored and 5 is asked for, the two
                // are equal and the answer is unchanged, exit 0.
                if (editor.FetchAndroidManifestData(test) != args->value)
                    return fail("no meta-data entry " + args->name + " with an android:value", 1);
                return report(false, log, args->name + " already has that value");
            });
    command("has", "Print whether any attribute value below the root holds NAME", false,
            [args](const AndroidManifestEditor& editor, const LogCapture&) {
                // Both answers exit with 0, so a script has to read the printed word.
                std::cout << (editor.IsAttributionExists(args->name) ? "true" : "false") << '\n';
                return 0;
            });
    command("add-meta", "Add the meta-data entry NAME with VALUE to the application", true,
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                return report(editor.AddManifestNode(args->name, args->value), log,
                              "an attribute value already holds " + args->name);
            });
    command("add-attr", "Add the attribute android:NAME with VALUE to the application", true,
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                return report(editor.AddManifestAttributeNew(args->name, args->value), log,
                              "an attribute name of the application holds " + args->name);
            });
    command("remove-attr", "Remove every attribute of the application whose name holds NAME", false,
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                return report(editor.RemoveManifestAttributeNew(args->name), log,
                              "no attribute name of the application holds " + args->name);
            });
    command("remove", "Remove the activity and the meta-data entry named NAME", false,
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                return report(editor.RemoveManifestAttribute(args->name), log,
                              "no activity or meta-data entry is named " + args->name);
            });

    // NEW is optional, so this subcommand cannot go through command, which requires a NAME.
    auto* package = manifest->add_subcommand("package", "Print the package name, or change it");
    package->add_option("NEW", args->package);
    package->callback([args, &exitCode] {
        // Leaving NEW out prints the name, but an empty NEW is a usage error, refused before run
        // opens the manifest.
        if (args->package && args->package->empty()) {
            exitCode = fail("NEW must not be empty", 2);
            return;
        }
        exitCode = run(
            [args](const AndroidManifestEditor& editor, const LogCapture& log) {
                if (args->package)
                    return report(editor.UpdateAndroidManifestPackageName(*args->package), log,
                                  "the package is already " + *args->package);
                const std::string name = editor.GetAndroidManifestPackageName();
                if (name.empty())
                    return fail("the manifest has no package attribute", 1);
                std::cout << name << '\n';
                return 0;
            },
            *args);
    });
}

}  // namespace lapline::app

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapline::folders {

// The application data folder: content/ of the install. Found from LAPLINE_CONTENT_DIR, else
// content/ beside or above the executable, unless set explicitly.
const std::filesystem::path& appData();
void setAppData(std::filesystem::path path);

// Where the game's own files meant for the application data folder go (screenshots): that
// folder in a build tree, or where LAPLINE_CONTENT_DIR or setAppData() names it, when it
// can be written; otherwise, as for an installed game (PREFIX/share/lapline/content, the
// player's to read, removed with the game), the persistent data folder.
std::filesystem::path writableAppData();

// The persistent data folder: --data-dir, else LAPLINE_DATA_DIR, else
// $XDG_DATA_HOME/lapline, else ~/.local/share/lapline. Created on first use.
const std::filesystem::path& persistentData();
void setPersistentData(std::filesystem::path path);

// Why the game cannot start from the folders found, in one line: the content folder missing or
// unreadable, or no place for the persistent data folder. Nothing when both can be used.
std::optional<std::string> startupProblem();

// Forgets explicit settings, so the next read looks at the environment again (tests).
void reset();

}  // namespace lapline::folders

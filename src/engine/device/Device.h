#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lapline::device {

// Facts about the machine, read once from the system; configuration may override them.
struct DeviceFacts {
    std::string operatingSystem;   // "Linux 6.1.0-18-amd64 x86_64"
    std::string model;             // hardware product name, or "PC"
    std::string type = "Desktop";  // "Handheld" on phones
    std::string name;              // host name
    std::string uniqueIdentifier;  // stable per machine, not the raw machine id
    int memoryMB = 0;
};

const DeviceFacts& facts();
void setFacts(DeviceFacts facts);

// The platform the game behaves as ("Android", "IPhonePlayer", "LinuxPlayer") and the
// in-editor flag; settings, "Android" and false unless configured.
const std::string& platform();
void setPlatform(std::string platform);
bool isEditor();
void setEditor(bool editor);

// Headless runs only log the request; windowed runs start xdg-open with the URL as its one
// argument, never through a shell.
void setHeadless(bool headless);
bool headless();
void openUrl(std::string_view url);
// Every URL asked for since start-up, for tests.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

}  // namespace lapline::device

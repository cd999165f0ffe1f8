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

// Whether a person is in front of a window: headless (the default) until the windowed game
// says otherwise. Headless runs only log an opened link and full-screen ads close by
// themselves; in a window the link goes to the desktop's browser and ads wait for a close.
void setHeadless(bool headless);
bool headless();
void openUrl(std::string_view url);
// Every URL asked for since start-up, for tests.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

}  // namespace lapline::device

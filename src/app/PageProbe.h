#pragma once

namespace lapline {
class World;
}

namespace lapline::app::page_probe {

// What a test driving the web page may ask the running game: how many frames it has run (not
// the browser's animation frames), when the first was done (Module.firstFrameAt, ms after
// the page was opened) and where a named control is, so that its synthetic touches land on
// the control whatever the layout. Nothing on the desktop.
void frameRan(World& world);
void ended();
// A scripted run (`play --headless --script`) ended with this exit code: the page's
// Module.onScriptEnded(code) is called.
void scriptEnded(int exitCode);

}  // namespace lapline::app::page_probe

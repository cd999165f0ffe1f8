// The page around the game: its saves on the browser's storage, its arguments from the
// address (?script=FILE plays a script headless, its transcript on the console), sound
// started at the first touch and the motion sensor's permission asked for, as browsers
// require.
"use strict";

var Module = (function () {
  var params = new URLSearchParams(location.search);
  var script = params.get("script");
  var saves = "/home/web_user/.local/share/lapline";
  var status = document.getElementById("status");

  function startSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended")
      sdl.audioContext.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (name) {
    window.addEventListener(name, startSound, true);
  });

  // The instructions screen's button asks, in the frame after the player's tap, which
  // browsers still count as the tap. One that takes only the tap's own handler (older iOS)
  // refuses; then the next tap asks.
  function askMotionPermission() {
    DeviceMotionEvent.requestPermission()
      .then(function (state) { Module.motionPermission = state; })
      .catch(function () {
        window.addEventListener("touchend", askMotionPermission, { capture: true, once: true });
      });
  }

  function mountSaves() {
    FS.mkdirTree(saves);
    FS.mount(IDBFS, {}, saves);
    Module.addRunDependency("saves");
    FS.syncfs(true, function (error) {
      if (error)
        console.warn("lapline: the browser's storage cannot be read: " + error);
      Module.laplineStorage = { busy: false, again: false, synced: 0 };
      Module.removeRunDependency("saves");
    });
  }

  function loadScript() {
    Module.addRunDependency("script");
    fetch(script, { cache: "no-store" })
      .then(function (r) {
        if (!r.ok) throw new Error(r.status + " " + r.statusText);
        return r.text();
      })
      .then(function (text) {
        FS.writeFile("/script.lps", text);
        Module.removeRunDependency("script");
      })
      .catch(function (e) {
        console.error("lapline: cannot fetch the script " + script + ": " + e);
        Module.laplineExit = 2;
      });
  }

  function start() {
    document.getElementById("loading").classList.add("gone");
    var args = script
      ? ["play", "--headless", "--script", "/script.lps", "--data-dir", "/tmp/lapline-script"]
      : ["play", "--size", Math.max(16, innerWidth) + "x" + Math.max(16, innerHeight)];
    if (!script && params.get("level"))
      args.push("--level", params.get("level"));
    Module.callMain(args);
  }

  return {
    canvas: document.getElementById("canvas"),
    preRun: [script ? loadScript : mountSaves],
    onRuntimeInitialized: start,
    askMotionPermission: askMotionPermission,
    // The scripted player plays on after main returns; this comes at its end.
    onScriptEnded: function (code) {
      Module.laplineExit = code;
      console.log("lapline: the script ended with exit code " + code);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) status.textContent = text; },
  };
})();

// The web page in a real browser: the system's Chromium, headless, driven over the DevTools
// protocol (puppeteer-core; it downloads no browser). It serves the built page with
// `lapline serve`, plays a first launch with synthetic touches (consent, garage, a level),
// checks the pictures the canvas shows, reloads and looks for the saved consent, then runs
// the scripted player in the page and compares its transcript with the native one.
// Usage: node browser_test.mjs --lapline PATH --page DIR [--chromium PATH] [--pictures DIR]
//                               [--gl swiftshader|llvmpipe] [--failures DIR]
// (--failures: where pictures of failed checks go; the temporary folder unless told)
// Prints figures (download size, time to the first menu frame, frames a second, memory) and
// ends with "N passed, N failed"; the exit code is 0 only when everything passed.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const options = { chromium: process.env.CHROMIUM || "", pictures: "", gl: "swiftshader" };
for (let i = 2; i < process.argv.length; i += 2)
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, "../..");

const results = [];
// The page the checks are about: a failed check leaves a picture of it and its last lines.
const shown = { page: null, lines: [] };
const failurePictures = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  if (!ok && shown.page) {
    const dir = options.failures || path.join(os.tmpdir(), "lapline-browser-test");
    const file = path.join(dir, `failed-${results.length}.png`);
    fs.mkdirSync(dir, { recursive: true });
    console.log("  the page's last lines: " +
                shown.lines.slice(-6).map((l) => l.text).join(" | "));
    failurePictures.push(shown.page.screenshot({ path: file })
      .then(() => console.log(`  a picture of the page: ${file}`), () => {}));
  }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The probe's first truthy answer, asked every ms milliseconds until the seconds are up; null
// when none came.
async function poll(probe, seconds, ms = 250) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > until) return null;
    await sleep(ms);
  }
}

function findChromium() {
  if (options.chromium) return options.chromium;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no Chromium on the PATH; give --chromium PATH or CHROMIUM");
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startServer() {
  const port = await freePort();
  const server = spawn(options.lapline, ["serve", "--page", options.page, "--port", String(port)],
                       { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => d.toString().includes("Serving") && resolve());
    server.on("exit", (code) => reject(new Error(`lapline serve exited with ${code}`)));
  });
  return { server, origin: `http://127.0.0.1:${port}` };
}

// WebGL on a software rasteriser: Chromium's SwiftShader, or Mesa's llvmpipe (the desktop
// build's, for figures beside it; LP_NUM_THREADS applies).
const rasterisers = {
  swiftshader: ["--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  llvmpipe: ["--use-angle=gl-egl"],
};

async function launch() {
  if (!rasterisers[options.gl]) throw new Error(`--gl takes ${Object.keys(rasterisers)}`);
  const args = ["--headless=new", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--ignore-gpu-blocklist",
                "--autoplay-policy=no-user-gesture-required", ...rasterisers[options.gl]];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapline-chromium-"));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true,
                                           args, userDataDir: profile, pipe: true });
  return { browser, profile };
}

// The canvas as RGBA pixels, as the page shows it.
async function canvasPixels(page) {
  const png = Buffer.from(await page.screenshot({ type: "png" }));
  return { png, image: await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height);
    return { width: d.width, height: d.height, data: Array.from(d.data) };
  }, png.toString("base64")) };
}

function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return image.data.slice(i, i + 3);
}

// The middle of the largest block of the buttons' orange, or null.
function orangeButton(image) {
  let n = 0, sx = 0, sy = 0;
  for (let y = 0; y < image.height; y += 2)
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = pixel(image, x, y);
      if (r > 220 && g > 120 && g < 170 && b < 60) { n++; sx += x; sy += y; }
    }
  return n > 200 ? { x: sx / n, y: sy / n, n } : null;
}

const isDark = ([r, g, b]) => r + g + b < 60;
const isBright = ([r, g, b]) => r + g + b >= 300;
const isSky = ([r, g, b]) => b > r + 20 && b > 120;
const isRoad = ([r, g, b]) =>
  Math.abs(r - g) < 20 && Math.abs(g - b) < 25 && r > 30 && r < 150;

// The share of a band's middle half (from top to bottom, in parts of the height) that passes.
function share(image, top, bottom, test) {
  let n = 0, passed = 0;
  for (let y = Math.round(image.height * top); y < image.height * bottom; y += 2)
    for (let x = Math.round(image.width / 4); x < image.width * 0.75; x += 2, n++)
      if (test(pixel(image, x, y))) passed++;
  return n ? passed / n : 0;
}

async function waitFor(what, test, seconds) {
  return poll(async () => {
    const shot = await canvasPixels(what.page);
    const found = test(shot.image);
    return found ? { ...shot, found } : null;
  }, seconds);
}

// The game's frames a second (the frames it ran, not the browser's animation frames).
async function framesPerSecond(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const frames = () => Module._lapline_frames();
    const start = performance.now(), first = frames();
    setTimeout(() => resolve((frames() - first) / ((performance.now() - start) / 1000)), ms);
  }), seconds * 1000);
}

// Where the game shows the named control, in the page's pixels, or null.
async function control(page, name) {
  return page.evaluate((name) => {
    if (typeof Module === "undefined" || !Module.ccall) return null;
    const answer = Module.ccall("lapline_control", "string", ["string"], [name]);
    if (!answer) return null;
    const [x, y, width, height] = answer.split(" ").map(Number);
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (x * r.width) / width, y: r.top + (y * r.height) / height };
  }, name).catch(() => null);
}

async function waitForControl(page, name, seconds) {
  return poll(() => control(page, name), seconds);
}

// A finger on the named control, once the game shows it.
async function tap(page, name, seconds = 10) {
  const at = await waitForControl(page, name, seconds);
  if (at) await page.touchscreen.tap(at.x, at.y);
  return !!at;
}

// The tab's memory: the game's WebAssembly memory, the JavaScript heap, and what the tab's
// renderer process and the GPU process (where the rasteriser draws) hold resident.
async function memory(browser, page) {
  const metrics = await page.metrics();
  const wasm = await page.evaluate(() => (typeof HEAP8 !== "undefined" ? HEAP8.length : 0));
  const resident = {};
  try {
    const session = await browser.target().createCDPSession();
    const { processInfo } = await session.send("SystemInfo.getProcessInfo");
    for (const p of processInfo) {
      const status = fs.readFileSync(`/proc/${p.id}/status`, "utf8");
      const kb = Number((status.match(/VmRSS:\s+(\d+)/) || [0, 0])[1]);
      resident[p.type] = Math.max(resident[p.type] || 0, kb * 1024);
    }
    await session.detach();
  } catch {}
  return { js: metrics.JSHeapUsedSize, wasm, resident };
}

const pct = (part) => `${Math.round(part * 100)}%`;
const mib = (bytes) => (bytes / 2 ** 20).toFixed(0) + " MiB";

function savePicture(png, name) {
  if (!options.pictures) return;
  fs.mkdirSync(options.pictures, { recursive: true });
  fs.writeFileSync(path.join(options.pictures, name), png);
}

async function newPage(browser, width, height, consoleLines) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
                           isLandscape: width > height });
  page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => consoleLines.push({ type: "pageerror", text: String(e) }));
  shown.page = page;
  shown.lines = consoleLines;
  return page;
}

function downloadSize() {
  const files = ["lapline.wasm", "lapline.js", "lapline.data", "index.html", "page.js"];
  let raw = 0, gz = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(options.page, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gz };
}

async function firstLaunch(browser, origin) {
  const lines = [];
  const page = await newPage(browser, 844, 390, lines);
  const what = { page };
  const started = Date.now();
  await page.goto(origin + "/", { waitUntil: "load" });
  // The consent popup: the orange ACCEPT on a dark screen.
  const consent = await waitFor(what, (im) => {
    const b = orangeButton(im);
    return b && isDark(pixel(im, 5, 5)) ? b : null;
  }, 60);
  if (!check("the consent popup appears", !!consent,
             consent ? "" : lines.slice(-5).map((l) => l.text).join(" | ")))
    return { page, lines };
  const seen = (Date.now() - started) / 1000;
  const first = await page.evaluate(() => Module.firstFrameAt / 1000);
  console.log(`figure: load to the first menu frame ${first.toFixed(2)} s (the game's first ` +
              `frame after the page was opened; the consent popup seen on the screen after ` +
              `${seen.toFixed(1)} s)`);
  if (!check("the consent popup's ACCEPT takes a touch", await tap(page, "acceptButton")))
    return { page, lines };
  // The splash, then the garage: its PLAY, drawn in orange under the sky (the splash and the
  // menus' other screens are dark).
  const play = await waitForControl(page, "playButton0", 30);
  const garage = play && await waitFor(what, (im) =>
    orangeButton(im) && share(im, 0.02, 0.3, isBright) > 0.6, 10);
  if (!check("a touch on ACCEPT leads to the garage", !!garage)) return { page, lines };
  await sleep(1500);
  savePicture((await canvasPixels(page)).png, "web-garage.png");
  await motionPermission(page);
  if (!check("PLAY takes a touch", await tap(page, "playButton0"))) return { page, lines };
  // The level choice, and a touch on its first level.
  if (!check("PLAY leads to the level choice", await tap(page, "Level1")))
    return { page, lines };
  // The race: sky above, road below. Bands, not points: the chase camera follows the car by
  // the frames' real times, so the car and the HUD are not always at the same pixels.
  const race = await waitFor(what, (im) => {
    const sky = share(im, 0.02, 0.12, isSky), road = share(im, 0.5, 0.75, isRoad);
    return sky > 0.6 && road > 0.4 ? { sky, road } : null;
  }, 60);
  check("a level starts and the canvas shows the road", !!race,
        race ? `sky ${pct(race.found.sky)} of the top band, road ${pct(race.found.road)} ` +
               "of the middle band" : "");
  if (race) {
    await sleep(4000);
    savePicture((await canvasPixels(page)).png, "web-race.png");
  }
  return { page, lines };
}

// Tilt steering on the instructions screen: where the browser asks before a page reads the
// motion sensor (Chromium does, as iOS does), a button asks; once allowed it goes.
async function motionPermission(page) {
  const asks = await page.evaluate(() => typeof DeviceMotionEvent.requestPermission === "function");
  if (!(await tap(page, "Instructionscrn")) || !(await tap(page, "SetControlsType1")))
    return check("the instructions screen takes touches", false);
  const offered = await waitForControl(page, "MotionPermission", 5);
  check("in tilt mode the instructions screen offers the motion sensor's permission",
        !!offered === asks, asks ? "" : "this browser does not ask");
  if (offered) {
    await page.touchscreen.tap(offered.x, offered.y);
    const gone = !!(await poll(async () => !(await control(page, "MotionPermission")), 5));
    check("a touch on it asks, and once allowed it goes", gone &&
          (await page.evaluate(() => Module.motionPermission)) === "granted");
  }
  // Back to the buttons, and to the garage.
  await tap(page, "SetControlsType0");
  await tap(page, "SetSelectedLevel");
}

async function savedConsent(page) {
  // A moment for the last save to reach the browser's storage, then a new visit.
  await sleep(1500);
  await page.reload({ waitUntil: "load" });
  // The store's database and its write-ahead log, as the browser's storage gave them back.
  const stored = !!(await poll(() => page.evaluate(() => {
    const store = "/home/web_user/.local/share/lapline/settings.sqlite";
    return [store, store + "-wal"].some((file) => {
      try {
        return new TextDecoder("latin1").decode(FS.readFile(file)).includes("ConsentPopUp");
      } catch { return false; }
    });
  }).catch(() => false), 30, 500));
  check('the settings store holds "ConsentPopUp" after a reload', stored);
  // And the game reads it: the garage, without asking again.
  const garage = await waitForControl(page, "playButton0", 30);
  const asked = await control(page, "acceptButton");
  check("after a reload the game opens on the garage", !!garage && !asked);
}

// Level 1, 12 s after the page opened, for 5 s.
async function raceAt(browser, origin, width, height) {
  const lines = [];
  const page = await newPage(browser, width, height, lines);
  await page.goto(`${origin}/?level=1`, { waitUntil: "load" });
  await sleep(12000);
  const fps = await framesPerSecond(page, 5);
  const m = await memory(browser, page);
  console.log(`figure: race at ${width}x${height} (${options.gl}): ${fps.toFixed(1)} game ` +
              `frames a second; memory: WebAssembly ${mib(m.wasm)}, JavaScript heap ` +
              `${mib(m.js)}, resident: tab ${mib(m.resident.renderer || 0)}, GPU process ` +
              `${mib(m.resident.GPU || m.resident.gpu || 0)}`);
  await page.close();
}

function nativeTranscript(script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "lapline-native-"));
  try {
    return execFileSync(options.lapline, ["--data-dir", data, "play", "--headless", "--script",
                                          script], { stdio: ["ignore", "pipe", "ignore"] })
      .toString();
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

async function scriptedPlayer(browser, origin) {
  const lines = [];
  const page = await newPage(browser, 844, 390, lines);
  await page.goto(`${origin}/?script=sessions/first_launch.lps`, { waitUntil: "load" });
  const ended = await poll(() => lines.find((l) => l.text.startsWith("lapline: the script ended")),
                           600, 500);
  // The transcript is the program's standard output: the page's console.log lines.
  const web = lines.filter((l) => l.type === "log" && !l.text.startsWith("lapline: "))
    .map((l) => l.text).filter((l) => l !== "");
  // What had been downloaded by each line (the cross-promotion card, the banner, whether the
  // rewarded video is ready) is the same too: in both builds a headless run sees each download
  // at the same game time.
  const native = nativeTranscript(path.join(root, "scripts/sessions/first_launch.lps"))
    .split("\n").filter((l) => l !== "");
  let first = -1;
  for (let i = 0; i < Math.max(native.length, web.length); i++)
    if (native[i] !== web[i]) { first = i; break; }
  // The two builds' physics agree only nearly: their maths libraries' sin, cos, atan2 and
  // the like differ in the last bit, and over a race that can move a car by a frame or a
  // place. So the transcript must be the same up to the first race's screen (the scene's
  // line included); from its first show on, what it says depends on the physics and is
  // told, not checked.
  const race = native.findIndex((l) => /^scene [2-9]\d* /.test(l));
  const checked = race < 0 ? native.length : race + 1;
  check("first_launch.lps ends well in the page", !!ended && / 0$/.test(ended.text),
        ended ? ended.text : "no end");
  check("first_launch.lps gives the native transcript in the page up to the race",
        first < 0 || first >= checked,
        first < 0 || first >= checked ? `${checked} lines`
          : `line ${first + 1}: native "${native[first]}", page "${web[first]}"`);
  if (first < 0)
    console.log(`  from the race on: the same, ${native.length - checked} lines`);
  else if (first >= checked)
    console.log(`  from the race on: line ${first + 1} differs, native "${native[first]}", ` +
                `page "${web[first]}"`);
  await page.close();
}

async function main() {
  const size = downloadSize();
  console.log(`figure: page download ${(size.gz / 2 ** 20).toFixed(2)} MiB compressed ` +
              `(gzip -9), ${(size.raw / 2 ** 20).toFixed(2)} MiB as built`);
  const { server, origin } = await startServer();
  const { browser, profile } = await launch();
  try {
    const { page } = await firstLaunch(browser, origin);
    await savedConsent(page);
    await page.close();
    await raceAt(browser, origin, 844, 390);
    await raceAt(browser, origin, 1280, 720);
    await scriptedPlayer(browser, origin);
  } catch (e) {
    check("the browser test runs", false, String(e && e.stack || e));
  } finally {
    await Promise.all(failurePictures);
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();

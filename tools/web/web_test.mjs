// The web page in a real browser (Debian's chromium through puppeteer-core):
//   node web_test.mjs --url URL --out DIR --runs JSON [--only frames|window|determinism]
// 1. frames: every scene in the page's headless mode, written to DIR/web/*.png for web_test.sh to
//    compare with the native build's;
// 2. window mode: a touch on Play reaches the selector and the audio context runs after that first
//    tap; the bot wins game 1's first round; two fingers drag two heroes in game 6; the won round is
//    still there after the browser is closed and started again on the same profile.
// 3. (only when asked) determinism: headless runs whose dumps, saves and lines web_test.sh compares.
// 4. release (the release folder --dist served at --url): on an emulated phone the canvas is at
//    device pixels, portrait shows the overlay, Back pauses a game, a failed download offers a retry
//    that works, a touch on the menu waits for the files still on their way, the menu's song plays
//    once it has come, the bytes before the menu stay within their budgets on both screens, the
//    browser finds the page installable, and the second visit reaches the menu and plays a round
//    offline; figures for a 9 Mbit/s 40 ms link at 4x
//    CPU, and the frame rates of games 6 and 7 with their bots at 4x CPU.
// Prints "web: ..." figures (time to the menu, frames per second, heap) and fails on the first fault.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fail, launch, until } from "./browser.mjs";

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const baseUrl = options.url;
const out = options.out;
const only = options.only || "";
const DESIGN = { width: 480, height: 320 };
const VIEW = { width: 960, height: 640 };
const SAVE = "/home/web_user/.local/share/zorvant/save.db";
// A phone held in landscape, and a small one with a standard screen.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const SMALL = { width: 480, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
// The downloads (brotli, bytes) before the menu and in all, by screen: the goals.
const BUDGET = { standard: { menu: 3.0e6, all: 7.0e6 }, hd: { menu: 4.0e6, all: 7.0e6 } };
// The slow link of the figures: 9 Mbit/s down, 40 ms, and a CPU four times slower.
const SLOW_LINK = { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };

async function open(browser, args, lines) {
  const page = await browser.newPage();
  page.on("console", (message) => {
    lines.push(message.text());
    if (process.env.WEB_TEST_VERBOSE) console.log("page: " + message.text());
  });
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  await page.goto(baseUrl + "?args=" + encodeURIComponent(args.join(" ")));
  return page;
}

// The running scene tree (as the `dump` script command writes it), or null before the game runs.
async function dump(page) {
  const text = await page.evaluate(() =>
    window.Module && Module._zen_web_dump && Module.calledRun ? Module.UTF8ToString(Module._zen_web_dump()) : "");
  return text ? JSON.parse(text) : null;
}

function nodes(tree) {
  const all = [];
  const walk = (node) => {
    all.push(node);
    for (const child of node.children || []) walk(child);
  };
  if (tree && tree.scene) walk(tree.scene);
  return all;
}

function layer(tree) {
  return tree && tree.scene && tree.scene.children && tree.scene.children.length ? tree.scene.children[0].type : "";
}

// Design points (origin bottom-left) to page pixels.
function toPage(x, y) {
  return { x: (x * VIEW.width) / DESIGN.width, y: ((DESIGN.height - y) * VIEW.height) / DESIGN.height };
}

// Headless runs in the page: each writes its files (run.files, in the page's file system) and its
// printed lines to DIR/SUBDIR/NAME.EXT and NAME.log.
async function headlessRuns(browser, runs, subdir) {
  fs.mkdirSync(path.join(out, subdir), { recursive: true });
  for (const run of runs) {
    const lines = [];
    const page = await open(browser, run.args, lines);
    const status = await until(run.name + " to end", run.seconds || 120, () =>
      page.evaluate(() => (window.Module && Module.zorvantExit !== undefined ? "" + Module.zorvantExit : "")));
    if (status !== "0") fail(run.name + ": exit status " + status + "\n" + lines.join("\n"));
    for (const file of run.files) {
      const base64 = await page.evaluate((file) => {
        const bytes = Module.FS.readFile(file);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
      }, file);
      fs.writeFileSync(path.join(out, subdir, run.name + path.extname(file)), Buffer.from(base64, "base64"));
    }
    fs.writeFileSync(path.join(out, subdir, run.name + ".log"), lines.join("\n") + "\n");
    const perFrame = await page.evaluate(() => Module._zen_web_headless_ms_per_frame());
    fs.writeFileSync(path.join(out, subdir, run.name + ".ms"), perFrame + "\n");
    await page.close();
  }
}

async function tap(page, x, y) {
  const at = toPage(x, y);
  await page.touchscreen.tap(at.x, at.y);
}

async function menuToSelector(browser) {
  const lines = [];
  const page = await open(browser, ["--seed", "11"], lines);
  const menu = await until("the menu", 30, async () => {
    const tree = await dump(page);
    return layer(tree) === "MenuView" ? tree : null;
  });
  const menuMs = await page.evaluate(() => performance.now());
  const readyMs = await page.evaluate(() => Module.readyMs);
  console.log("web: code and assets loaded " + Math.round(readyMs) + " ms after the page opened; menu on screen " +
    Math.round(menuMs) + " ms after it (the launch scene and its fade take 1.6 s of that)");
  // Headless chromium lets any page play sound; a phone's browser holds the context suspended until a
  // gesture, as here.
  const before = await page.evaluate(async () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return "none";
    await audio.suspend();
    return audio.state;
  });
  if (before !== "suspended") fail("no audio context to hold (" + before + ")");
  const play = nodes(menu).find((node) => node.type === "Button" && node.frame === "menu/start_01.png");
  if (!play) fail("no Play button on the menu");
  await tap(page, play.wx, play.wy);
  await until("the selector after a tap on Play", 20, async () => layer(await dump(page)) === "GameSelector");
  const after = await until("the audio context to run", 10, () =>
    page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running" ? "running" : "")));
  console.log("web: the audio context, held suspended, runs after the first tap");
  await page.close();
}

async function campaignRound(browser) {
  const lines = [];
  const page = await open(browser, ["--autoplay", "--campaign", "--seed", "3", "--mute"], lines);
  const line = await until("the bot to win game 1's first round", 120, () =>
    lines.find((text) => text.startsWith("campaign: level 1 game 1")));
  if (!/ won /.test(line)) fail("the bot did not win game 1: " + line);
  console.log("web: " + line);
  // the won round's save reaches the browser's storage
  await until("the save to be kept", 20, () => page.evaluate(() => Module.zorvantSaves > 0 && !Module.zorvantSyncing));
  await page.close();
}

async function selectorShowsWin(browser) {
  const lines = [];
  const page = await open(browser, ["--start", "selector", "--mute"], lines);
  const tree = await until("the selector", 30, async () => {
    const tree = await dump(page);
    return layer(tree) === "GameSelector" ? tree : null;
  });
  const points = nodes(tree).filter((node) => node.type === "CheckPoint");
  const score = (points[0].children || []).find((node) => node.type === "Label");
  const secondLocked = (points[1].children || []).some((node) => node.file === "selector/lock.png" && node.visible);
  if (!score || score.text !== "300" || secondLocked)
    fail("the selector after a restart shows no won round (game 1 best " + (score && score.text) + ", game 2 " +
      (secondLocked ? "locked" : "open") + ")");
  console.log("web: the won round is still there after the browser was started again");
  await page.close();
}

async function twoFingers(browser) {
  const lines = [];
  const page = await open(browser, ["--start", "game6", "--seed", "3", "--mute"], lines);
  const heroes = async () => nodes(await dump(page)).filter((node) => node.type === "ZIB" && node.visible);
  await until("game 6's crowd", 30, async () => (await heroes()).length >= 6);
  // the first hero splits into the crowd before touches count
  await new Promise((resolve) => setTimeout(resolve, 3000));
  // The heroes walk, and the page may take a moment to deliver the touches: a finger can come down
  // where its hero was. Each try takes the outermost two heroes as they are now.
  const client = await page.createCDPSession();
  let missed = "";
  for (let attempt = 0; attempt < 3; ++attempt) {
    const crowd = (await heroes()).sort((a, b) => a.wx - b.wx);
    const picked = [crowd[0], crowd[crowd.length - 1]];
    const points = (offset) => picked.map((hero, i) => {
      const at = toPage(hero.x, hero.y + 20 + offset);
      return { x: at.x, y: at.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 };
    });
    await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points(0) });
    for (let step = 1; step <= 10; ++step) {
      await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points(step * 4) });
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
    // While the fingers stay down their heroes stand still under them; the others walk on.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const first = await heroes();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const second = await heroes();
    await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    missed = "";
    for (const hero of picked) {
      const finger = { x: hero.x, y: hero.y + 40 };
      const held = first.some((a) => Math.hypot(a.x - finger.x, a.y - finger.y) < 25 &&
        second.some((b) => b.x === a.x && b.y === a.y));
      if (!held) missed += " no hero stands under the finger that took the hero at " + hero.x.toFixed(1) + "," +
        hero.y.toFixed(1) + " 40 points up (heroes: " +
        second.map((other) => other.x.toFixed(1) + "," + other.y.toFixed(1)).join(" ") + ");";
    }
    if (!missed) break;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  if (missed) fail("two fingers in game 6:" + missed);
  console.log("web: two fingers dragged two heroes in game 6");
  await page.close();
}

// Three seconds of display frames: each one's time and the game frame its picture shows (the page's
// own record; from a page that keeps none, the game frames run by then).
async function shownFrames(page) {
  return page.evaluate(() => new Promise((resolve) => {
    Module.zorvantShown = [];
    const counted = [];
    const started = performance.now();
    // (called after the game's own callback of the same frame, which was asked for first)
    const watch = (time) => {
      counted.push(time, Module._zen_web_frames());
      if (time - started < 3000) return requestAnimationFrame(watch);
      const shown = Module.zorvantShown;
      Module.zorvantShown = null;
      resolve(shown.length ? shown : counted);
    };
    requestAnimationFrame(watch);
  }));
}

// The game steps 50 times a second and the display shows 60 (or 90, 120) pictures: motion is even only
// when each picture's game time moves as the display's time does. Shown whole, a 60 Hz display
// repeats every sixth picture (a new game moment every 16.7 ms, then one after 33.3 ms).
async function evenMotion(page) {
  const log = await shownFrames(page);
  const STEP_MS = 20;
  let even = 0, frames = 0, lastNew = log[0];
  const displayed = [], between = {};
  for (let i = 2; i < log.length; i += 2) {
    const shownMs = (log[i + 1] - log[i - 1]) * STEP_MS, displayMs = log[i] - log[i - 2];
    displayed.push(displayMs);
    ++frames;
    if (Math.abs(shownMs - displayMs) <= 2) ++even;
    if (log[i + 1] !== log[i - 1]) {
      const key = Math.round(log[i] - lastNew);
      between[key] = (between[key] || 0) + 1;
      lastNew = log[i];
    }
  }
  displayed.sort((a, b) => a - b);
  const rate = 1000 / displayed[displayed.length >> 1];
  const spread = Object.keys(between).sort((a, b) => between[b] - between[a]).slice(0, 4)
    .map((key) => key + " ms x" + between[key]).join(", ");
  console.log("web: motion on a " + rate.toFixed(0) + " Hz display: " + frames + " pictures in 3 s, a new game moment after " +
    spread + "; the game time shown moves with the display's in " + even + " of " + frames);
  if (even < 0.9 * frames) fail("motion judders: the game time shown moved with the display's in only " + even + " of " + frames + " pictures");
}

// The canvas shows the frame the game drew last, pixel for pixel (the page puts only the changed
// rectangles on it), a few times in play.
async function canvasAsDrawn(page) {
  for (let look = 0; look < 5; ++look) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    const differ = await page.evaluate(() => {
      const raster = Module._zen_web_shown_frame() >> 2;
      const [pixels, stride, width, height] = Module.HEAP32.subarray(raster, raster + 4);
      if (!pixels) return "no frame shown";
      const shown = Module.canvas.getContext("2d").getImageData(0, 0, width, height).data;
      const drawn = new Uint32Array(Module.HEAP8.buffer, pixels, stride * height);
      let count = 0, first = "";
      for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
          const p = drawn[y * stride + x], at = 4 * (y * width + x);
          if (shown[at] === (p >>> 16 & 255) && shown[at + 1] === (p >>> 8 & 255) && shown[at + 2] === (p & 255)) continue;
          if (!count++) first = x + "," + y;
        }
      return count ? count + " pixels, the first at " + first : "";
    });
    if (differ) fail("the canvas differs from the frame drawn: " + differ);
  }
}

// The main thread's busy time (the game's frames, the canvas, the browser's own work) for each
// display frame, over five seconds, and the share of the canvas put on it a frame.
async function frameCost(page) {
  const client = await page.createCDPSession();
  await client.send("Performance.enable");
  const busy = async () => (await client.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const count = () => page.evaluate(() => [Module._zen_web_frames(), Module.zorvantPut ? Module.zorvantPut.pixelsPut : 0,
    Module.zorvantPut ? Module.zorvantPut.puts : 0]);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const [frames, pixels, puts] = await count();
  const busyBefore = await busy();
  const started = Date.now();
  await page.evaluate(() => new Promise((resolve) => {
    let shown = 0;
    const watch = () => (++shown >= 300 ? resolve() : requestAnimationFrame(watch));
    requestAnimationFrame(watch);
  }));
  const seconds = (Date.now() - started) / 1000;
  const busyMs = ((await busy()) - busyBefore) * 1000 / 300;
  const [framesAfter, pixelsAfter, putsAfter] = await count();
  const area = await page.evaluate(() => Module.canvas.width * Module.canvas.height);
  const share = putsAfter > puts ? ((100 * (pixelsAfter - pixels)) / (putsAfter - puts) / area).toFixed(1) + " %" : "none";
  await client.detach();
  return { fps: (framesAfter - frames) / seconds, busyMs, share };
}

async function speed(browser) {
  const lines = [];
  const page = await open(browser, ["--start", "game6", "--autoplay", "--seed", "3", "--mute"], lines);
  await until("game 6", 30, async () => layer(await dump(page)) === "GameView6");
  // (the launch's files were loaded before the first frame: the game hid the loading indicator then)
  if (await page.evaluate(() => !document.getElementById("spinner").hidden)) fail("the loading indicator stays up over game 6");
  await evenMotion(page);
  const cost = await frameCost(page);
  const heap = await page.evaluate(() => Module.HEAP8.length);
  console.log("web: game 6 with its bot runs " + cost.fps.toFixed(1) + " frames per second; the main thread is busy " +
    cost.busyMs.toFixed(2) + " ms a display frame; of the canvas " + cost.share + " put on it a frame; wasm heap " +
    (heap / 1048576).toFixed(0) + " MB");
  await canvasAsDrawn(page);
  await page.close();
}


// ---- the release -----------------------------------------------------------------------------------

// A page in a fresh browser context (its own cache and service workers) on the given screen; in the
// browser's own context (where installing is possible) with `own`.
async function fresh(browser, viewport, own) {
  const context = own ? { close: async () => page.close() } : await browser.createBrowserContext();
  const page = await (own ? browser : context).newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  // when the bar first moves
  await page.evaluateOnNewDocument(() => {
    const watch = () => {
      const percent = document.getElementById("percent");
      if (!percent) return;
      new MutationObserver(() => {
        if (window.zorvantBarMs === undefined && percent.textContent !== "0 %") window.zorvantBarMs = performance.now();
      }).observe(percent, { childList: true, characterData: true, subtree: true });
    };
    document.addEventListener("DOMContentLoaded", watch);
  });
  return { context, page, lines };
}

async function untilLayer(page, type, seconds) {
  return until(type, seconds, async () => {
    const tree = await dump(page);
    return layer(tree) === type ? tree : null;
  });
}

function noMissingAssets(lines, what) {
  const missing = lines.filter((line) => /missing asset|page error/.test(line));
  if (missing.length) fail(what + ": " + missing.join("; "));
}

// The bytes of the release's files as sent (brotli), raw and gzipped, from the folder served.
function sizesOf(urls) {
  const sum = { raw: 0, gzip: 0, brotli: 0 };
  for (const url of urls) {
    let name = new URL(url).pathname.split("/").pop() || "index.html";
    const file = path.join(options.dist, name);
    if (!fs.existsSync(file)) continue;
    const raw = fs.statSync(file).size;
    sum.raw += raw;
    sum.gzip += fs.existsSync(file + ".gz") ? fs.statSync(file + ".gz").size : raw;
    sum.brotli += fs.existsSync(file + ".br") ? fs.statSync(file + ".br").size : raw;
  }
  return sum;
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

// The first visit on a screen: what came before the menu and in all, and how long it took.
async function firstVisit(browser, viewport, screen, slow) {
  const { context, page, lines } = await fresh(browser, viewport);
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  if (slow) {
    await client.send("Network.emulateNetworkConditions", SLOW_LINK);
    await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  const urls = new Map();
  let sent = 0;
  client.on("Network.responseReceived", (event) => urls.set(event.requestId, event.response.url));
  client.on("Network.loadingFinished", (event) => { sent += event.encodedDataLength; });
  const started = Date.now();
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", slow ? 120 : 60);
  const menuMs = Date.now() - started;
  // what the menu waited for (the rest is fetched in the background, after the launch has loaded)
  const before = sizesOf([...new Set(urls.values())].filter((url) => !/\/later[-.]/.test(url)));
  const sentBefore = sent;
  const times = await page.evaluate(() => ({
    paint: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
    bar: window.zorvantBarMs,
    ready: Module.readyMs
  }));
  await until("the files after the menu", slow ? 120 : 60, () => page.evaluate(() => !Module.zorvantFilesPending(false)));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const all = sizesOf([...new Set(urls.values())]);
  noMissingAssets(lines, "the menu on a " + screen + " screen");
  console.log("web: " + screen + " screen" + (slow ? " (9 Mbit/s, 40 ms, 4x CPU)" : "") + ": first paint " +
    Math.round(times.paint) + " ms, the bar moves at " + Math.round(times.bar) + " ms, code running at " +
    Math.round(times.ready) + " ms, menu at " + menuMs + " ms; before the menu " + mb(before.raw) + " raw, " +
    mb(before.gzip) + " gzip, " + mb(before.brotli) + " brotli (" + mb(sentBefore) + " sent); in all " + mb(all.raw) +
    " raw, " + mb(all.gzip) + " gzip, " + mb(all.brotli) + " brotli");
  if (!slow) {
    if (!(times.paint <= 500)) fail("the first paint (with the bar) took " + times.paint + " ms");
    if (before.brotli > BUDGET[screen].menu)
      fail(screen + " screen: " + mb(before.brotli) + " before the menu, budget " + mb(BUDGET[screen].menu));
    if (all.brotli > BUDGET[screen].all) fail(screen + " screen: " + mb(all.brotli) + " in all, budget " + mb(BUDGET[screen].all));
  }
  await context.close();
}

async function fitsThePhone(browser) {
  const { context, page, lines } = await fresh(browser, PHONE, true);
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", 60);
  const canvas = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight, devicePixelRatio]);
  const ratio = Math.min(canvas[4], 1920 / Math.max(canvas[2], canvas[3]));
  if (canvas[0] !== Math.round(canvas[2] * ratio) || canvas[1] !== Math.round(canvas[3] * ratio))
    fail("the canvas is " + canvas[0] + "x" + canvas[1] + " for " + canvas[2] + "x" + canvas[3] + " CSS pixels at ratio " + canvas[4]);
  const art = (await dump(page)).art.directory;
  if (art !== "hd") fail("a phone at device pixels gets the " + (art || "standard") + " pictures");
  const overlay = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  if ((await overlay()) !== "none") fail("the turn-your-phone overlay is up in landscape");
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  await until("the overlay in portrait", 5, async () => (await overlay()) !== "none");
  const text = await page.evaluate(() => document.getElementById("turn").innerText);
  if (!/Turn your phone/.test(text)) fail("the portrait overlay reads '" + text + "'");
  await page.setViewport(PHONE);
  await until("the overlay to go in landscape", 5, async () => (await overlay()) === "none");
  console.log("web: on a phone the canvas is " + canvas[0] + "x" + canvas[1] + " (" + canvas[2] + "x" + canvas[3] +
    " CSS pixels, ratio " + canvas[4] + "), hd pictures; upright, the page says '" + text.trim() + "'");
  const client = await page.createCDPSession();
  const installability = await client.send("Page.getInstallabilityErrors");
  if (installability.installabilityErrors.length)
    fail("not installable: " + installability.installabilityErrors.map((error) => error.errorId).join(", "));
  console.log("web: the browser finds the release installable");
  noMissingAssets(lines, "the phone");
  await context.close();
}

function pauseShown(tree) {
  return nodes(tree).some((node) => node.type === "ColorLayer" && node.visible &&
    (node.children || []).some((child) => child.frame === "gameui/continue_01.png"));
}

async function backPauses(browser) {
  const { context, page } = await fresh(browser, PHONE);
  await page.goto(baseUrl + "?args=" + encodeURIComponent("--start game1 --seed 3 --mute"));
  await untilLayer(page, "GameView", 60);
  // past the teaching hint
  await until("game 1 to play", 20, async () => {
    const tree = await dump(page);
    const hint = nodes(tree).some((node) => node.type === "HintDiag" && node.visible);
    if (hint) await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
    return !hint && tree.time > 3;
  });
  if (pauseShown(await dump(page))) fail("game 1 is paused before Back");
  const before = page.url();
  await page.evaluate(() => history.back());
  await until("Back to pause game 1", 10, async () => pauseShown(await dump(page)));
  if (page.url() !== before || layer(await dump(page)) !== "GameView") fail("Back left the game");
  console.log("web: the browser's Back button paused game 1 and the page stayed");
  await context.close();
}

// On the menu Back asks the game's exit question; its yes leaves the page for the one before.
async function exitLeaves(browser) {
  const { context, page } = await fresh(browser, PHONE);
  await page.goto(baseUrl + "?args=");
  const before = page.url();
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", 60);
  await page.evaluate(() => history.back());
  await until("the exit question", 10, async () => nodes(await dump(page)).some((node) => node.type === "ConfirmDiag" && node.visible));
  // (where it has slid in)
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const question = await dump(page);
  if (layer(question) !== "MenuView") fail("Back on the menu left it");
  const yes = nodes(question).find((node) => node.type === "Button" && node.frame === "gameui/confirm_01.png");
  await page.touchscreen.tap((yes.wx * PHONE.width) / DESIGN.width, ((DESIGN.height - yes.wy) * PHONE.height) / DESIGN.height);
  await until("the page before", 20, async () => page.url() === before);
  console.log("web: on the menu Back asked the exit question, whose yes went back to the page before");
  await context.close();
}

async function retries(browser) {
  const { context, page } = await fresh(browser, PHONE);
  await page.setRequestInterception(true);
  let refused = 0;
  page.on("request", (request) => {
    if (/\.wasm$/.test(request.url()) && refused++ === 0) request.abort("internetdisconnected");
    else request.continue();
  });
  await page.goto(baseUrl);
  const message = await until("the failure", 30, () =>
    page.evaluate(() => (document.getElementById("failure").hidden ? "" : document.getElementById("failed").textContent)));
  if (!/zorvant\.wasm/.test(message)) fail("the failure does not name the file: " + message);
  await page.click("#retry");
  await untilLayer(page, "MenuView", 60);
  console.log("web: a failed download says \"" + message + "\"; its retry reached the menu");
  await context.close();
}

// Holds back the requests of the files that come after the menu (or of the files `which` names); the
// function returned lets them go.
async function holdLaterFiles(page, which = /later/) {
  await page.setRequestInterception(true);
  const held = [];
  let holding = true;
  page.on("request", (request) => {
    if (holding && which.test(request.url())) held.push(request);
    else request.continue();
  });
  return () => {
    holding = false;
    for (const request of held) request.continue();
  };
}

// The game starts before the menu's pictures are here, but runs no frame until they are: its first
// frame is the menu's, drawn whole.
async function menuWaits(browser) {
  const { context, page, lines } = await fresh(browser, PHONE);
  const letMenuFilesGo = await holdLaterFiles(page, /\/menu-[a-z]+\./);
  await page.goto(baseUrl);
  await until("the game's code", 60, () => page.evaluate(() => !!(window.Module && Module.readyMs)));
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const framesWhileHeld = await page.evaluate(() => Module._zen_web_frames());
  if (framesWhileHeld !== 0) fail(framesWhileHeld + " frames ran before the menu's files had come");
  letMenuFilesGo();
  await untilLayer(page, "MenuView", 60);
  noMissingAssets(lines, "the menu after its files came");
  console.log("web: the game ran no frame until the menu's files had come, then showed the menu");
  await context.close();
}

async function touchWaits(browser) {
  const { context, page, lines } = await fresh(browser, PHONE);
  const letLaterFilesGo = await holdLaterFiles(page);
  await page.goto(baseUrl);
  const menu = await untilLayer(page, "MenuView", 60);
  const play = nodes(menu).find((node) => node.type === "Button" && node.frame === "menu/start_01.png");
  await page.touchscreen.tap((play.wx * PHONE.width) / DESIGN.width, ((DESIGN.height - play.wy) * PHONE.height) / DESIGN.height);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const waiting = await page.evaluate(() => !document.getElementById("spinner").hidden);
  if (layer(await dump(page)) !== "MenuView" || !waiting)
    fail("a touch on Play did not wait under the loading indicator for the files on their way");
  letLaterFilesGo();
  await untilLayer(page, "GameSelector", 60);
  if (await page.evaluate(() => !document.getElementById("spinner").hidden)) fail("the loading indicator stays up");
  noMissingAssets(lines, "the selector after the files came");
  console.log("web: a tap on Play before the rest of the files waited under the loading indicator, then opened the selector");
  await context.close();
}

// The menu's song comes after the menu: asked for while on its way, it plays once it has come.
async function songWaits(browser) {
  const { context, page, lines } = await fresh(browser, PHONE);
  const letLaterFilesGo = await holdLaterFiles(page);
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", 60);
  // the loudest sample the game's sound output gives in a second
  const loudest = () => page.evaluate(async () => {
    const audio = Module.SDL2.audioContext;
    await audio.resume();
    const analyser = audio.createAnalyser();
    Module.SDL2.audio.scriptProcessorNode.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0;
    for (let i = 0; i < 20; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    }
    Module.SDL2.audio.scriptProcessorNode.disconnect(analyser);
    return peak;
  });
  const before = await loudest();
  letLaterFilesGo();
  await until("the files after the menu", 60, () => page.evaluate(() => !Module.zorvantFilesPending(false)));
  const after = await until("the menu's song", 20, async () => {
    const peak = await loudest();
    return peak > 0.01 ? peak : 0;
  });
  if (before > 0) fail("the menu is not silent while its song is on its way (peak " + before + ")");
  noMissingAssets(lines, "the menu's song on its way");
  console.log("web: the menu's song, asked for while on its way, plays once it has come (peak " + after.toFixed(2) + ")");
  await context.close();
}

async function offline(browser) {
  const { context, page, lines } = await fresh(browser, PHONE);
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", 60);
  await until("the release to be kept", 60, () => page.evaluate(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 10;
  }));
  await page.setOfflineMode(true);
  await page.reload();
  await untilLayer(page, "MenuView", 60);
  console.log("web: offline, the second visit reached the menu");
  lines.length = 0;
  await page.goto(baseUrl + "?args=" + encodeURIComponent("--autoplay --campaign --seed 3 --mute"));
  const line = await until("game 1's first round offline", 120, () => lines.find((text) => text.startsWith("campaign: level 1 game 1")));
  if (!/ won /.test(line)) fail("offline, the bot did not win game 1: " + line);
  noMissingAssets(lines, "offline");
  console.log("web: offline, " + line);
  await context.close();
}

// A portal shows the page in an iframe sandboxed to scripts only: an opaque origin, whose every
// request is cross-origin.
async function inAPortal(browser) {
  const { context, page, lines } = await fresh(browser, PHONE);
  await page.setContent('<iframe sandbox="allow-scripts" style="border:0;width:100vw;height:100vh" src="' + baseUrl + '"></iframe>');
  const frame = await until("the page's frame", 10, async () => page.frames().find((f) => f.url().startsWith(baseUrl)));
  await until("the menu in a sandboxed frame", 60, async () => {
    const text = await frame.evaluate(() => (window.Module && Module.calledRun ? Module.UTF8ToString(Module._zen_web_dump()) : ""));
    return text && layer(JSON.parse(text)) === "MenuView";
  });
  console.log("web: in a portal's iframe sandboxed to scripts only, the page reached the menu");
  // The portal's Back is the game's back key too. The frame keeps no progress (its storage is not its
  // own), which the game says in a notice: Back closes it, and the next Back asks the exit question.
  const before = page.url();
  const dialog = async () => nodes(JSON.parse(await frame.evaluate(() => Module.UTF8ToString(Module._zen_web_dump()))))
    .find((node) => node.type === "ConfirmDiag" && node.visible);
  if (await dialog()) {
    await page.evaluate(() => history.back());
    await until("Back in the portal to close the notice", 10, async () => !(await dialog()));
  }
  await page.evaluate(() => history.back());
  await until("the exit question after Back in the portal", 10, async () => {
    const question = await dialog();
    return question && question.buttons.confirm.visible;
  });
  if (page.url() !== before) fail("Back in the portal left it for " + page.url());
  console.log("web: in the portal's frame Back is the game's back key (it closed the notice, then asked the exit question) and the portal stayed");
  await context.close();
}

// A new release (--next: its folder, which --site, the folder served, is made to point to) replaces
// the kept one whole: its worker fills a cache of its own, and when it takes over the old cache is
// gone and the page runs the new release's files.
async function newRelease(browser) {
  const { context, page } = await fresh(browser, PHONE);
  const kept = () => page.evaluate(async () => {
    const names = await caches.keys();
    return names.length === 1 && navigator.serviceWorker.controller ? names[0] : "";
  });
  const release = () => page.evaluate(() => JSON.parse(document.getElementById("files").textContent).release);
  await page.goto(baseUrl);
  await untilLayer(page, "MenuView", 60);
  const first = await until("the first release to be kept", 60, kept);
  const site = options.site;
  const previous = fs.readlinkSync(site);
  fs.unlinkSync(site);
  fs.symlinkSync(path.resolve(options.next), site);
  try {
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await until("the next release's worker to wait", 60, () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration.waiting;
    }));
    if ((await release()) !== first) fail("the page changed release while it ran");
    const next = await context.newPage();
    await page.close();
    await next.setViewport(PHONE);
    await next.goto("about:blank");
    await next.goto(baseUrl);
    await untilLayer(next, "MenuView", 60);
    const running = await next.evaluate(() => JSON.parse(document.getElementById("files").textContent).release);
    const left = await until("the old cache to go", 30, () => next.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 ? names : null;
    }));
    if (running === first || left[0] !== running)
      fail("after the new release: the page runs " + running + " (first " + first + "), caches " + left.join(", "));
    console.log("web: a new release replaced the kept one whole (" + first + " -> " + running + ")");
  } finally {
    fs.unlinkSync(site);
    fs.symlinkSync(previous, site);
  }
  await context.close();
}

async function frameRates(browser) {
  for (const game of ["game6", "game7"]) {
    const { context, page } = await fresh(browser, PHONE);
    await page.goto(baseUrl + "?args=" + encodeURIComponent("--start " + game + " --autoplay --seed 3 --mute"));
    await until(game, 60, async () => /^GameView/.test(layer(await dump(page))));
    const client = await page.createCDPSession();
    await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const cost = await frameCost(page);
    console.log("web: " + game + " with its bot on the phone (4x CPU): " + cost.fps.toFixed(1) + " frames per second; the main thread busy " +
      cost.busyMs.toFixed(2) + " ms a display frame, of the canvas " + cost.share + " put on it a frame");
    await context.close();
  }
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zorvant-web-"));
let browser;
try {
  browser = await launch(profile);
  if (!only || only === "frames") await headlessRuns(browser, JSON.parse(options.runs || "[]"), "web");
  if (only === "determinism") await headlessRuns(browser, JSON.parse(options.runs || "[]"), "determinism");
  if (!only || only === "window") {
    await menuToSelector(browser);
    await twoFingers(browser);
    await speed(browser);
    await campaignRound(browser);
    await browser.close();
    browser = await launch(profile);
    await selectorShowsWin(browser);
  }
  if (only === "release") {
    await fitsThePhone(browser);
    await backPauses(browser);
    await exitLeaves(browser);
    await retries(browser);
    await menuWaits(browser);
    await touchWaits(browser);
    await songWaits(browser);
    await offline(browser);
    await inAPortal(browser);
    if (options.next) await newRelease(browser);
    await firstVisit(browser, SMALL, "standard", false);
    await firstVisit(browser, PHONE, "hd", false);
    await firstVisit(browser, SMALL, "standard", true);
    await firstVisit(browser, PHONE, "hd", true);
    await frameRates(browser);
  }
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// The web page in a real browser (Debian's chromium through puppeteer-core):
//   node web_test.mjs --url URL --out DIR --runs JSON [--only frames|window|determinism]
// 1. frames: every scene in the page's headless mode, written to DIR/web/*.png for web_test.sh to
//    compare with the native build's;
// 2. window mode: a touch on Play reaches the selector and the audio context runs after that first
//    tap; the bot wins game 1's first round; two fingers drag two heroes in game 6; the won round is
//    still there after the browser is closed and started again on the same profile.
// 3. (only when asked) determinism: headless runs whose dumps, saves and lines web_test.sh compares.
// Prints "web: ..." figures (time to the menu, frames per second, heap) and fails on the first fault.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(path.join(process.env.WEB_TEST_MODULES || process.cwd(), "x.js"));
const puppeteer = require("puppeteer-core");

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const baseUrl = options.url;
const out = options.out;
const only = options.only || "";
const DESIGN = { width: 480, height: 320 };
const VIEW = { width: 960, height: 640 };
const SAVE = "/home/web_user/.local/share/zorvant/save.db";

function fail(message) {
  throw new Error(message);
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  fail("no chromium on PATH (set CHROMIUM)");
}

async function launch(profile) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--user-data-dir=" + profile, "--remote-debugging-port=0", "--window-size=960,640", "about:blank"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), ignoreDefaultArgs: true, args,
    defaultViewport: VIEW, protocolTimeout: 120000 });
}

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

async function until(what, seconds, check) {
  const started = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - started > seconds * 1000) fail("timed out after " + seconds + " s waiting for " + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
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

async function speed(browser) {
  const lines = [];
  const page = await open(browser, ["--start", "game6", "--autoplay", "--seed", "3", "--mute"], lines);
  await until("game 6", 30, async () => layer(await dump(page)) === "GameView6");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const count = () => page.evaluate(() => Module._zen_web_frames());
  const first = await count();
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const fps = ((await count()) - first) / ((Date.now() - started) / 1000);
  const heap = await page.evaluate(() => Module.HEAP8.length);
  console.log("web: game 6 with its bot runs " + fps.toFixed(1) + " frames per second; wasm heap " +
    (heap / 1048576).toFixed(0) + " MB");
  await page.close();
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
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

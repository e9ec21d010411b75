// The page's store in a real browser (Debian's chromium through puppeteer-core):
//   node store_test.mjs --url URL [--only link|tabs|newer|blocked|quota]
// 1. a link aimed at the save (an output path in the save folder) is refused with status 2;
// 2. two tabs on one profile: the second says the game is already running and never writes the save;
//    a save written into IndexedDB after the page loaded it is never written over;
// 3. blocked site storage: the menu says progress cannot be saved, and no write counts as finished;
// 4. a full quota: the same, and the writes end (each later save is tried, none hangs).
// Fails on the first fault.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fail, launch, until } from "./browser.mjs";

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const baseUrl = options.url;
const FOLDER = "/home/web_user/.local/share/zorvant";
const SAVE = FOLDER + "/save.db";
const IN_USE = "Zorvant is already running";
const UNKEPT = "Your progress cannot be saved";

// A page of the game in `context` with `args`; `before` runs in it ahead of the page's own scripts.
async function open(context, args, lines, before) {
  const page = await context.newPage();
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(baseUrl + "?args=" + encodeURIComponent(args.join(" ")));
  return page;
}

// The texts of the dialogs shown on the menu, once it is up.
async function menuNotices(page) {
  return until("the menu", 40, async () => {
    const text = await page.evaluate(() =>
      window.Module && Module._zen_web_dump && Module.calledRun ? Module.UTF8ToString(Module._zen_web_dump()) : "");
    if (!text) return null;
    const tree = JSON.parse(text);
    const layer = tree.scene && tree.scene.children && tree.scene.children[0];
    if (!layer || layer.type !== "MenuView") return null;
    const shown = [];
    const walk = (node) => {
      if (node.shown && node.text) shown.push(node.text);
      for (const child of node.children || []) walk(child);
    };
    walk(tree.scene);
    return { shown };
  }).then((menu) => menu.shown);
}

// The save as IndexedDB holds it: its time stamp, or "" when there is none.
async function keptStamp(page) {
  return page.evaluate((folder, save) => new Promise((resolve) => {
    const request = indexedDB.open(folder);
    request.onerror = () => resolve("");
    request.onsuccess = () => {
      const db = request.result;
      try {
        const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get(save);
        get.onsuccess = () => resolve(get.result ? String(get.result.timestamp.getTime()) : "");
        get.onerror = () => resolve("");
      } catch (error) {
        resolve("");
      }
    };
  }), FOLDER, SAVE);
}

async function linkAimedAtTheSave(browser) {
  for (const option of ["--screenshot", "--dump", "--record"]) {
    const lines = [];
    const page = await open(browser, ["--headless", "--frames", "5", option, SAVE], lines);
    const status = await until("the refused link to end", 30, () =>
      page.evaluate(() => (window.Module && Module.zorvantExit !== undefined ? "" + Module.zorvantExit : "")));
    if (status !== "2") fail(option + " into the save: exit status " + status + "\n" + lines.join("\n"));
    if (!lines.some((line) => line.includes("would write into the save folder")))
      fail(option + " into the save: no line says why\n" + lines.join("\n"));
    await page.close();
  }
  console.log("web store: a link aimed at the save is refused with status 2");
}

async function twoTabs(browser) {
  const context = await browser.createBrowserContext();
  const linesA = [], linesB = [];
  const first = await open(context, ["--seed", "3"], linesA);
  const shownA = await menuNotices(first);
  if (shownA.length) fail("the first tab shows " + JSON.stringify(shownA) + "\n" + linesA.join("\n"));
  await until("the first tab's save to be kept", 20, () =>
    first.evaluate(() => Module.zorvantSaves > 0 && !Module.zorvantSyncing));
  const stamp = await keptStamp(first);
  if (!stamp) fail("the first tab kept no save");
  const second = await open(context, ["--seed", "4"], linesB);
  const shownB = await menuNotices(second);
  if (!shownB.some((text) => text.startsWith(IN_USE))) fail("the second tab shows " + JSON.stringify(shownB));
  // Hidden, then closed: a tab that does not keep the save writes nothing over it.
  await second.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await second.close({ runBeforeUnload: true });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  if ((await keptStamp(first)) !== stamp) fail("the second tab wrote over the first one's save");
  await context.close();
  console.log("web store: a second tab says the game is already running and leaves the save alone");
}

// Puts the save's entry back into IndexedDB with a later time stamp, as another writer would.
async function writeNewerSave(page) {
  return page.evaluate((folder, save) => new Promise((resolve, reject) => {
    const request = indexedDB.open(folder);
    request.onerror = () => reject(new Error("cannot open " + folder));
    request.onsuccess = () => {
      const store = request.result.transaction(["FILE_DATA"], "readwrite").objectStore("FILE_DATA");
      const get = store.get(save);
      get.onsuccess = () => {
        const entry = get.result;
        entry.timestamp = new Date(entry.timestamp.getTime() + 60000);
        const put = store.put(entry, save);
        put.onsuccess = () => resolve(String(entry.timestamp.getTime()));
        put.onerror = () => reject(new Error("cannot write " + save));
      };
    };
  }), FOLDER, SAVE);
}

async function newerSave(browser) {
  const context = await browser.createBrowserContext();
  const lines = [];
  const page = await open(context, ["--seed", "7"], lines);
  await menuNotices(page);
  await until("the save to be kept", 20, () => page.evaluate(() => Module.zorvantSaves > 0 && !Module.zorvantSyncing));
  const newer = await writeNewerSave(page);
  // The page's own file changes, then it writes back: the newer save must stay.
  await page.evaluate((save) => Module.FS.utime(save, Date.now(), Date.now()), SAVE);
  await page.evaluate(() => Module.zorvantSyncSaves());
  await until("the write to end", 20, () => page.evaluate(() => !Module.zorvantSyncing));
  if ((await keptStamp(page)) !== newer) fail("a stale save was written over a newer one\n" + lines.join("\n"));
  if (!(await page.evaluate(() => Module.zorvantSaveFailures)))
    fail("the refused write did not count as failed");
  await context.close();
  console.log("web store: a save newer than the page's is never written over");
}

async function blockedStorage(browser) {
  const context = await browser.createBrowserContext();
  const lines = [];
  // What a browser that blocks site data answers: every opening of IndexedDB fails.
  const page = await open(context, ["--seed", "5"], lines, () => {
    IDBFactory.prototype.open = function () {
      const request = new EventTarget();
      request.error = new DOMException("The user denied permission to access the database.", "UnknownError");
      setTimeout(() => {
        const event = new Event("error");
        request.dispatchEvent(event);
        if (request.onerror) request.onerror(event);
      }, 0);
      return request;
    };
  });
  const shown = await menuNotices(page);
  if (!shown.some((text) => text.startsWith(UNKEPT))) fail("blocked storage: the menu shows " + JSON.stringify(shown));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const saves = await page.evaluate(() => Module.zorvantSaves);
  if (saves !== 0) fail("blocked storage: " + saves + " writes counted as finished");
  await context.close();
  console.log("web store: blocked storage is said on the menu and no failed write counts");
}

async function fullQuota(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  const origin = new URL(baseUrl).origin;
  const session = await page.createCDPSession();
  await session.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1024 });
  await page.goto(baseUrl + "?args=" + encodeURIComponent("--seed 6"));
  const shown = await menuNotices(page);
  if (!shown.some((text) => text.startsWith(UNKEPT))) fail("full quota: the menu shows " + JSON.stringify(shown));
  // Every later save is tried and ends: none waits behind a write that never finishes.
  await page.evaluate(() => Module.zorvantSyncSaves());
  await until("the writes to end", 30, () => page.evaluate(() => !Module.zorvantSyncing && Module.zorvantSaveFailures >= 2));
  const saves = await page.evaluate(() => Module.zorvantSaves);
  if (saves !== 0) fail("full quota: " + saves + " writes counted as finished");
  if (!lines.some((line) => line.includes("QuotaExceeded") || line.includes("quota")))
    fail("full quota: no line names the quota\n" + lines.join("\n"));
  await context.close();
  console.log("web store: a full quota is said on the menu; writes end and none counts");
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zorvant-web-store-"));
let browser;
try {
  browser = await launch(profile);
  const cases = { link: linkAimedAtTheSave, tabs: twoTabs, newer: newerSave, blocked: blockedStorage,
    quota: fullQuota };
  for (const [name, run] of Object.entries(cases)) if (!options.only || options.only === name) await run(browser);
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

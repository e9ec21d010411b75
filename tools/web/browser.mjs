// What the page's browser tests share: Debian's chromium through puppeteer-core, launched headless on
// a profile of its own, and waiting for a condition.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(path.join(process.env.WEB_TEST_MODULES || process.cwd(), "x.js"));
const puppeteer = require("puppeteer-core");

export function fail(message) {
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

// The browser on `profile`, its pages `view` pixels large.
export async function launch(profile, view = { width: 960, height: 640 }) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--user-data-dir=" + profile, "--remote-debugging-port=0", "--window-size=" + view.width + "," + view.height,
    "about:blank"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), ignoreDefaultArgs: true, args,
    defaultViewport: view, protocolTimeout: 120000 });
}

// The first true value of `check`, tried every 100 ms for `seconds`.
export async function until(what, seconds, check) {
  const started = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - started > seconds * 1000) fail("timed out after " + seconds + " s waiting for " + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

#!/usr/bin/env bash
# The web page in Debian's chromium, on the release (tools/web.sh --release) served by
# tools/web/serve.py as a static host: every --start scene in the page's headless mode must give the
# native build's frame (hd at 960 x 640 in English, standard art at 480 x 320 in Chinese); then the
# window tests of tools/web/web_test.mjs (touch, the bot, two fingers, sound, progress kept over a
# restart of the browser); the store tests of tools/web/store_test.mjs (two tabs, blocked storage, a
# full quota, a link aimed at the save); then the release's (device pixels, portrait, Back, retry,
# files that come later, byte budgets before the menu, installability, offline play, figures on a slow
# link) and Lighthouse's mobile audits (accessibility >= 90, best practices 100, SEO >= 90; the
# performance score, best of three, is printed); then the determinism runs (3 in the page). Builds the
# page and the native zorvant when needed. The release under test also takes the headless test
# options from its link (tools/web.sh --test-options), which a player's release refuses.
#   tools/web_test.sh [frames|window|store|release|lighthouse]
#   tools/web_test.sh determinism [N]   a bot campaign with one seed, natively and N times in the page:
#                                       the same lines, save record and final scene tree every time, and
#                                       its cost a frame in the page against native
# WEB_TEST_PAGE=DIR tests the page built in DIR (another build's, e.g. to compare its cost) as it is
# (its frames, window and determinism modes). WEB_TEST_DETERMINISM=later leaves the determinism runs
# out of the whole test, for a run of `determinism 3` on cores that nothing else uses (CI: its cost a
# frame is a benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
only=${1:-}
runs_wanted=${2:-10}
out=build-web/test
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

run_as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if ! command -v chromium >/dev/null && [ -z "${CHROMIUM:-}" ]; then
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
fi
if ! command -v npm >/dev/null; then
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
# the release, or as it is the page built in WEB_TEST_PAGE
if [ -n "${WEB_TEST_PAGE:-}" ]; then
  site=$WEB_TEST_PAGE
else
  tools/web.sh --release --no-serve --test-options
  site=$PWD/build-web/dist
fi
cmake --build --preset default --parallel "$jobs" --target zorvant >/dev/null
modules=build-web/webtest
if ! cmp -s tools/web/package.json "$modules/package.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules"
  cp tools/web/package.json "$modules/"
  (cd "$modules" && npm install --no-audit --no-fund --loglevel=error)
fi

rm -rf "$out" && mkdir -p "$out/native"
if [ "$only" = determinism ]; then
  # one bot campaign, the same seed every time: natively twice, then N times in the page
  args=(--headless --autoplay --campaign --seed 9 --frames "${WEB_CAMPAIGN_FRAMES:-200000}")
  for run in 1 2; do
    rm -f "$out/native/run-$run.db"
    started=$EPOCHREALTIME
    build/app/zorvant "${args[@]}" --save "$out/native/run-$run.db" --dump "$out/native/run-$run.json" \
      >"$out/native/run-$run.log"
    echo "$started $EPOCHREALTIME" >"$out/native/run-$run.time"
  done
  # the start and end of a native run, without its frames (taken off the runs' times)
  for run in 1 2 3; do
    started=$EPOCHREALTIME
    build/app/zorvant --headless --autoplay --campaign --seed 9 --frames 1 --save "$out/native/start.db" \
      >/dev/null
    echo "$started $EPOCHREALTIME" >"$out/native/start-$run.time"
    rm -f "$out/native/start.db"
  done
  runs=$(/usr/bin/python3 -c '
import json, sys
print(json.dumps([{"name": "run-%d" % n, "files": ["/tmp/run.json", "/tmp/run.db"], "seconds": 900,
                   "args": sys.argv[2:] + ["--save", "/tmp/run.db", "--dump", "/tmp/run.json"]}
                  for n in range(1, int(sys.argv[1]) + 1)]))' "$runs_wanted" "${args[@]}")
else
  scenes=$( (build/app/zorvant --start list-them 2>&1 || true) | sed -n 's/.*(known: \(.*\)).*/\1/p')
  [ -n "$scenes" ] || { echo "web test: cannot list the start scenes" >&2; exit 1; }
  variants=("hd en 960x640" "sd zh 480x320")
  for scene in $scenes; do
    for variant in "${variants[@]}"; do
      read -r art lang size <<<"$variant"
      build/app/zorvant --headless --start "$scene" --seed 5 --frames 120 --lang "$lang" --window "$size" \
        --screenshot "$out/native/$scene-$art-$lang.png"
    done
  done
  # the same runs in the page, written to its own file system
  runs=$(/usr/bin/python3 -c '
import json, sys
runs = []
for scene in sys.argv[2:]:
    for variant in sys.argv[1].split(";"):
        art, lang, size = variant.split()
        name = "%s-%s-%s" % (scene, art, lang)
        runs.append({"name": name, "files": ["/tmp/%s.png" % name],
                     "args": ["--headless", "--start", scene, "--seed", "5", "--frames", "120", "--lang", lang,
                              "--window", size, "--screenshot", "/tmp/%s.png" % name]})
print(json.dumps(runs))' "$(IFS=';'; echo "${variants[*]}")" $scenes)
fi

# (served through a link, so that the release test can put a new release in its place)
ln -sfn "$site" "$out/site"
coproc SERVER { exec /usr/bin/python3 tools/web/serve.py --root "$out/site" --port 0; }
trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
read -r line <&"${SERVER[0]}"
port=${line##* }
url="http://127.0.0.1:$port/"
# a static host's answers: precompressed, cached by name, CORS
/usr/bin/python3 - "$url" build-web/dist <<'EOF'
import pathlib, sys, urllib.error, urllib.request
url, dist = sys.argv[1], pathlib.Path(sys.argv[2])
def headers(name, encodings):
    request = urllib.request.Request(url + name, method="HEAD", headers={"Accept-Encoding": encodings})
    try:
        with urllib.request.urlopen(request) as answer:
            return {key.lower(): value for key, value in answer.getheaders()}
    except urllib.error.HTTPError as error:
        return {"status": str(error.code)}
wasm = next(dist.glob("*.wasm")).name
wanted = [("", "br, gzip", "content-encoding", "br"), ("", "br, gzip", "cache-control", "no-cache"),
          ("sw.js", "gzip", "cache-control", "no-cache"), ("", "", "access-control-allow-origin", "*"),
          (wasm, "gzip", "content-encoding", "gzip"),
          (wasm, "", "cache-control", "public, max-age=31536000, immutable")]
bad = [w for w in wanted if headers(w[0], w[1]).get(w[2]) != w[3]]
for name, encodings, key, value in bad:
    print("web test: %s (Accept-Encoding: %s) is served without %s: %s" % (name or "index.html", encodings, key, value))
sys.exit(1 if bad else 0)
EOF
if [ "$only" != lighthouse ]; then
  if [ "$only" != release ] && [ "$only" != store ]; then
    WEB_TEST_MODULES=$PWD/$modules/node_modules node tools/web/web_test.mjs --url "$url" \
      --dist build-web/dist --out "$out" --runs "$runs" ${only:+--only "$only"}
  fi
  # the store in the page: two tabs, blocked storage, a full quota, a link aimed at the save
  if [ -z "$only" ] || [ "$only" = store ]; then
    WEB_TEST_MODULES=$PWD/$modules/node_modules node tools/web/store_test.mjs --url "$url"
  fi
  if [ -z "$only" ] || [ "$only" = release ]; then
    # the next release: the same page with another store link
    /usr/bin/python3 -B tools/web/release.py --page build-web/page --dist "$out/next" --zip "$out/next.zip" \
      --worker app/web/sw.js --store https://example.invalid/zorvant >/dev/null
    WEB_TEST_MODULES=$PWD/$modules/node_modules node tools/web/web_test.mjs --url "$url" \
      --dist build-web/dist --out "$out" --only release --site "$out/site" --next "$out/next"
  fi
fi

if [ -z "$only" ] || [ "$only" = lighthouse ]; then
  # Lighthouse's mobile preset (its default), three times: the performance score moves with the
  # machine's load, the other categories must hold every time.
  flags="--headless --disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run"
  [ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
  chromium_path=${CHROMIUM:-$(command -v chromium)}
  for run in 1 2 3; do
    CHROME_PATH=$chromium_path "$modules/node_modules/.bin/lighthouse" "$url" --quiet --output=json \
      --output-path="$out/lighthouse-$run.json" --chrome-flags="$flags" \
      --only-categories=performance,accessibility,best-practices,seo
  done
  /usr/bin/python3 - "$out" <<'EOF'
import json, sys
from pathlib import Path
runs = [json.loads(path.read_text()) for path in sorted(Path(sys.argv[1]).glob("lighthouse-*.json"))]
scores = [{key: round(100 * (category["score"] or 0)) for key, category in run["categories"].items()} for run in runs]
least = {"accessibility": 90, "best-practices": 100, "seo": 90}
bad = [(key, score[key]) for score in scores for key in least if score[key] < least[key]]
print("web test: Lighthouse (mobile): performance %d (best of %d: %s), accessibility %s, best practices %s, SEO %s"
      % (max(s["performance"] for s in scores), len(scores), " ".join(str(s["performance"]) for s in scores),
         "/".join(str(s["accessibility"]) for s in scores), "/".join(str(s["best-practices"]) for s in scores),
         "/".join(str(s["seo"]) for s in scores)))
for run in runs:
    for key, audit in run["audits"].items():
        if audit.get("scoreDisplayMode") == "binary" and audit.get("score") == 0:
            print("web test: Lighthouse audit failed: %s (%s)" % (key, audit.get("title")))
sys.exit(1 if bad else 0)
EOF
fi

if [ -z "$only" ] || [ "$only" = frames ]; then
  /usr/bin/python3 - "$out" <<'EOF'
import sys
from pathlib import Path
from PIL import Image, ImageChops
out = Path(sys.argv[1])
bad = 0
names = sorted(path.name for path in (out / "native").glob("*.png"))
for name in names:
    native = Image.open(out / "native" / name).convert("RGB")
    web = Image.open(out / "web" / name).convert("RGB")
    if native.size != web.size:
        print("web test: %s is %s on the web, %s natively" % (name, web.size, native.size))
        bad += 1
        continue
    difference = ImageChops.difference(native, web)
    if difference.getbbox():
        pixels = sum(1 for value in difference.convert("L").getdata() if value)
        print("web test: %s differs from the native frame in %d pixels (box %s)" % (name, pixels, difference.getbbox()))
        bad += 1
print("web test: %d of %d frames equal the native build's" % (len(names) - bad, len(names)))
sys.exit(1 if bad else 0)
EOF
fi

if [ "$only" = determinism ]; then
  /usr/bin/python3 - "$out" <<'EOF'
import json, sqlite3, sys
from pathlib import Path
out = Path(sys.argv[1])

def result(folder, name):
    """The run's printed campaign lines, its save record and its last scene tree."""
    lines = [l for l in (folder / (name + ".log")).read_text().splitlines() if l.startswith("campaign:")]
    with sqlite3.connect(str(folder / (name + ".db"))) as db:
        record = dict(db.execute("SELECT key, value FROM kv"))
    tree = json.loads((folder / (name + ".json")).read_text())
    return lines, record, tree

reference = result(out / "native", "run-1")
same_native = result(out / "native", "run-2") == reference
print("web test: native runs the same: %s (%d campaign lines)" % (same_native, len(reference[0])))
runs = sorted(p.stem for p in (out / "determinism").glob("*.db"))
same = 0
for name in runs:
    got = result(out / "determinism", name)
    if got == reference:
        same += 1
    else:
        what = [part for part, a, b in zip(("lines", "record", "tree"), got, reference) if a != b]
        print("web test: %s differs from the native run in its %s" % (name, ", ".join(what)))
print("web test: %d of %d page runs equal the native run" % (same, len(runs)))

# The cost of a frame of the campaign: in the page, the time its frames took (the page's idle time
# between slices left out); natively, a run's time less that of a run of one frame. Best of the runs.
def seconds(path):
    started, ended = path.read_text().split()
    return float(ended) - float(started)
frames = reference[2]["frame"]
start = min(seconds(p) for p in (out / "native").glob("start-*.time"))
native = min(seconds(p) for p in (out / "native").glob("run-*.time"))
native_us = (native - start) * 1e6 / max(1, frames - 1)
page_us = min(float((out / "determinism" / (name + ".ms")).read_text()) for name in runs) * 1000
print("web test: the seeded campaign (%d frames) costs %.1f us a frame in the page, %.1f us natively: %.2f x"
      % (frames, page_us, native_us, page_us / native_us))
sys.exit(0 if same_native and same == len(runs) and runs else 1)
EOF
fi
# the whole test ends with the determinism runs (this run's server stopped first)
if [ -z "$only" ] && [ "${WEB_TEST_DETERMINISM:-}" != later ]; then
  kill "$SERVER_PID" 2>/dev/null || true
  trap - EXIT
  "$0" determinism 3
fi

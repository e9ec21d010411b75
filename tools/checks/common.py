# Shared by the asset checks: arguments, the manifest, the catalogue and failure reporting.
import argparse
import json
import os
import sys

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)

from assetgen import catalogue  # noqa: E402


class Check:
    """Collects named sub-checks; exits non-zero when any failed."""

    def __init__(self, description):
        ap = argparse.ArgumentParser(description=description)
        ap.add_argument("--assets", required=True, help="the generated asset directory")
        ap.add_argument("--source", required=True, help="the source tree root")
        ap.add_argument("--scratch", help="a directory the check may use")
        self.args = ap.parse_args()
        self.assets = self.args.assets
        self.source = self.args.source
        self.passed = 0
        self.failed = 0
        self.catalogue = catalogue.load()
        path = os.path.join(self.assets, "manifest.json")
        if not os.path.exists(path):
            print("FAIL manifest: %s is missing (build the zorvant_assets target first)" % path)
            sys.exit(1)
        with open(path, encoding="utf-8") as f:
            self.manifest = json.load(f)

    def expect(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL " + what)
        return ok

    def done(self):
        print("%d passed, %d failed" % (self.passed, self.failed))
        sys.exit(1 if self.failed else 0)

    def path(self, *parts):
        return os.path.join(self.assets, *parts)


def load_texts():
    with open(os.path.join(TOOLS, "texts.json"), encoding="utf-8") as f:
        return json.load(f)


def source_files(root, dirs=("Classes",), exts=(".cpp", ".h")):
    out = []
    for d in dirs:
        for base, _, files in os.walk(os.path.join(root, d)):
            for name in sorted(files):
                if name.endswith(exts):
                    out.append(os.path.join(base, name))
    return sorted(out)


def string_literals(text):
    """The C++ string literals of a source text (comments skipped, escapes decoded; raw strings ignored)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        ch = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif ch == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif ch == '"':
            j = i + 1
            buf = []
            while j < n and text[j] != '"':
                if text[j] == "\\" and j + 1 < n:
                    esc = text[j + 1]
                    buf.append({"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}.get(esc,
                                                                                                           esc))
                    j += 2
                else:
                    buf.append(text[j])
                    j += 1
            out.append((i, "".join(buf)))
            i = j + 1
        else:
            i += 1
    return out

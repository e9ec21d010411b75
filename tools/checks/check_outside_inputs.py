#!/usr/bin/python3
# What the asset generator reads from outside the tree (font files and their licences, programs, Python
# modules) is named with the Debian package that really holds it, and every such package is in the play
# list of tools/install-deps.sh: a wrong name would send a clean system's build after the wrong package.
import importlib.util
import os
import re
import shutil
import subprocess
import sys

tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, tools)
import generate_assets  # noqa: E402

failures = []


def owner(path):
    """The Debian package that installed path (the real file behind links), or None."""
    for candidate in (path, os.path.realpath(path)):
        found = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if found.returncode == 0:
            return found.stdout.split(":")[0].split(",")[0].strip()
    return None


named = [(path, package) for path, package in generate_assets.fonts.source_files()]
for program, package in generate_assets.PROGRAMS.items():
    named.append((shutil.which(program) or program, package))
for module, package in generate_assets.MODULES.items():
    found = importlib.util.find_spec(module)
    named.append((found.origin if found else module, package))
for path, package in named:
    held = owner(path)
    if held != package:
        failures.append("%s is named as in %s, but %s holds it" % (path, package, held or "no package"))

with open(os.path.join(tools, "install-deps.sh"), encoding="utf-8") as f:
    play = re.search(r"^play=\((.*?)^\)", f.read(), re.S | re.M).group(1).split()
for package in sorted({p for _, p in named} - set(play)):
    failures.append("%s is not in the play list of tools/install-deps.sh" % package)

for failure in failures:
    print("outside inputs: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)

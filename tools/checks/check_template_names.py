#!/usr/bin/python3
# A new game is its own folders (its scene, its bot and its tests), its generator module and one line
# in the table of games: the template game proves it. Every file of the tree that names the template
# (its folder name in any case, its check point id as "game N") is listed, and any file other than its
# folders, its module and the table fails, as does a table naming it on more than its entry.
# The template is found from the table itself: the include inside its ZORVANT_TEMPLATE_GAME block
# gives the folder name, and the folder's `ID = N` its id, so this script names no game.
import argparse
import os
import re
import subprocess
import sys

TABLE = "Classes/GameTable.cpp"
# The table names it on its include and on its line in the list of games.
TABLE_LINES = 2


def tracked_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
                         check=True, capture_output=True).stdout.decode()
    return sorted({f for f in out.split("\0") if f and os.path.isfile(os.path.join(root, f))})


def template_of(root):
    """The template's folder name and check point id, from the table's ZORVANT_TEMPLATE_GAME block."""
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        table = f.read()
    block = re.search(r"#if ZORVANT_TEMPLATE_GAME\s*\n\s*#include \"autoplay/([^/\"]+)/", table)
    if not block:
        sys.exit("FAIL %s: no include of the template's entry under #if ZORVANT_TEMPLATE_GAME" % TABLE)
    name = block.group(1)
    ids = set()
    for base, _, files in os.walk(os.path.join(root, "Classes/view/game", name)):
        for file in files:
            with open(os.path.join(base, file), encoding="utf-8", errors="replace") as f:
                ids.update(re.findall(r"\bID = (\d+);", f.read()))
    if len(ids) != 1:
        sys.exit("FAIL Classes/view/game/%s: the scene class gives no single `ID = N;` (%s)" % (name, sorted(ids)))
    return name, int(ids.pop())


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    help="the source tree root (default: this checkout)")
    args = ap.parse_args()
    root = args.source
    name, game_id = template_of(root)
    pattern = re.compile(r"(?i)%s|\bgame ?%d\b|\bGameView%d\b|\bGame%dBot\b" % (re.escape(name), game_id,
                                                                              game_id, game_id))
    own = ("Classes/view/game/%s/" % name, "Classes/autoplay/%s/" % name, "tests/%s/" % name)
    module = "tools/assetgen/games/%s.py" % name
    failed = 0
    print("the template game: %s, check point %d; the files that name it:" % (name, game_id))
    for rel in tracked_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = [no for no, line in enumerate(f, 1) if pattern.search(line)]
        if not lines:
            continue
        allowed = rel.startswith(own) or rel == module or (rel == TABLE and len(lines) <= TABLE_LINES)
        print("%s %s (lines %s)" % ("  ok  " if allowed else "FAIL  ", rel, ",".join(map(str, lines[:12]))))
        failed += 0 if allowed else 1
    if failed:
        print("%d file(s) outside the template's folders, its module and its table line name it" % failed)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

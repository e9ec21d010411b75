#!/usr/bin/python3
# tools/build_version.cmake names builds as packages need them: the plain version on the release tag and
# outside a git checkout, VERSION+gitDATE.HASH on any other commit, later commits sorting higher.
import os
import re
import subprocess
import sys
import tempfile

script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build_version.cmake")
failures = []


def version_of(source, out):
    subprocess.run(["cmake", "-DSOURCE=" + source, "-DVERSION=1.2.3", "-DOUT=" + out, "-P", script], check=True)
    with open(out, encoding="utf-8") as f:
        found = re.search(r'#define ZORVANT_BUILD_VERSION "([^"]*)"', f.read())
    return found.group(1) if found else None


def commit(repo, when):
    env = dict(os.environ, GIT_AUTHOR_NAME="a", GIT_AUTHOR_EMAIL="a@b", GIT_COMMITTER_NAME="a",
               GIT_COMMITTER_EMAIL="a@b", GIT_AUTHOR_DATE=when, GIT_COMMITTER_DATE=when)
    subprocess.run(["git", "-C", repo, "commit", "-q", "--allow-empty", "-m", when], check=True, env=env)
    return subprocess.run(["git", "-C", repo, "rev-parse", "HEAD"], check=True, capture_output=True,
                          text=True).stdout.strip()


def expect(what, got, wanted):
    if got != wanted:
        failures.append("%s: %r, not %r" % (what, got, wanted))


with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "build_version.h")
    plain = os.path.join(tmp, "plain")
    os.mkdir(plain)
    expect("a tree outside git", version_of(plain, out), "1.2.3")
    repo = os.path.join(tmp, "repo")
    subprocess.run(["git", "init", "-q", repo], check=True)
    first = commit(repo, "2026-12-25T23:30:00+02:00")
    expect("an untagged commit", version_of(repo, out), "1.2.3+git20261225213000." + first[:7])
    subprocess.run(["git", "-C", repo, "tag", "v1.2.2"], check=True)
    expect("a commit with another release's tag", version_of(repo, out), "1.2.3+git20261225213000." + first[:7])
    subprocess.run(["git", "-C", repo, "tag", "v1.2.3"], check=True)
    expect("the release tag", version_of(repo, out), "1.2.3")
    # the file is rewritten only when the version changes, so that a build recompiles nothing
    os.utime(out, (1, 1))
    expect("the release tag again", version_of(repo, out), "1.2.3")
    if os.stat(out).st_mtime != 1:
        failures.append("an unchanged version rewrote the file")
    commit(repo, "2026-12-26T08:00:00+00:00")
    later = version_of(repo, out)
    newer = subprocess.run(["dpkg", "--compare-versions", later, "gt", "1.2.3+git20261225213000." + first[:7]])
    if newer.returncode != 0:
        failures.append("%s does not sort above the commit before it" % later)

for failure in failures:
    print("build version: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)

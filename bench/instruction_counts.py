#!/usr/bin/env python3
"""Instruction counts of the operations in bench/counts, as a table.

Each benchmark of bench_counts runs its operation a fixed number of times inside
zorvantCountedOperation; callgrind collects only there, so a figure is the instructions of one
operation, the same from run to run on any machine with the same build.

usage: bench/instruction_counts.py [BUILD_DIR] [--filter REGEX]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def list_benchmarks(binary, pattern):
    out = subprocess.run([binary, "--benchmark_list_tests"], check=True, capture_output=True, text=True)
    names = [line.strip() for line in out.stdout.splitlines() if line.strip()]
    return [name for name in names if re.search(pattern, name)], out.stderr.strip()


def count(binary, name, workdir):
    calls = os.path.join(workdir, "callgrind.out")
    result = os.path.join(workdir, "result.json")
    command = ["valgrind", "--tool=callgrind", "--collect-atstart=no",
               "--toggle-collect=zorvantCountedOperation*", "--callgrind-out-file=" + calls,
               binary, "--benchmark_filter=^" + re.escape(name) + "$",
               "--benchmark_format=json", "--benchmark_out=" + result]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        return None, "callgrind failed: " + run.stderr.strip().splitlines()[-1] if run.stderr else "failed"
    with open(result) as f:
        entries = json.load(f)["benchmarks"]
    if not entries or entries[0].get("error_occurred"):
        return None, entries[0].get("error_message", "no result") if entries else "no result"
    iterations = entries[0]["iterations"]
    total = None
    with open(calls) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                total = int(line.split()[1])
    if total is None:
        return None, "no totals in the callgrind output"
    return total / iterations, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build", help="the build directory (default: build)")
    parser.add_argument("--filter", default=".", help="only benchmarks whose name matches")
    args = parser.parse_args()
    binary = os.path.join(args.build, "bench", "bench_counts")
    if not os.access(binary, os.X_OK):
        print(f"instruction_counts: no {binary}; build with the default preset first", file=sys.stderr)
        return 2
    if not shutil.which("valgrind"):
        print("instruction_counts: valgrind is not installed (Debian package valgrind)", file=sys.stderr)
        return 2
    names, notes = list_benchmarks(binary, args.filter)
    if notes:
        print(notes)
    rows = []
    with tempfile.TemporaryDirectory() as workdir:
        for name in names:
            figure, problem = count(binary, name, workdir)
            label = re.sub(r"/iterations:\d+$", "", name).removeprefix("Count/")
            rows.append((label, f"{figure:,.0f}" if figure is not None else "-", problem or ""))
            print(f"  {label}: {rows[-1][1]}", file=sys.stderr)
    width = max([len("operation")] + [len(r[0]) for r in rows])
    figures = max([len("instructions")] + [len(r[1]) for r in rows])
    print(f"| {'operation'.ljust(width)} | {'instructions'.rjust(figures)} |")
    print(f"|{'-' * (width + 2)}|{'-' * (figures + 1)}:|")
    for label, figure, problem in rows:
        print(f"| {label.ljust(width)} | {figure.rjust(figures)} |" + (f" {problem}" if problem else ""))
    return 0 if all(not r[2] for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())

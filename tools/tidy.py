#!/usr/bin/env python3
"""Runs clang-tidy with the committed .clang-tidy over every C++ file of the tree's compile
database (build/clang by default), warnings as errors; prints each finding once and exits 1
when there is any.

A file that passed is remembered in the cache (~/.cache/mine-tidy, or $MINE_TIDY_CACHE) under
a hash of its preprocessed text with comments (so its includes, macros and NOLINT comments
count), its compile command, the analyser settings, the .clang-tidy file and clang-tidy's
version; a later run skips it while none of these change. Findings are never
cached: a failing file is checked again on every run.

    tools/tidy.py [-p BUILD_DIR] [-j JOBS] [--no-cache] [--shallow] [FILE...]

--shallow analyses every file in the shallow mode (CI does, so that a machine with two cores
and no cache checks the whole tree in bounded time); by default only tests, fuzz targets and
benchmarks are.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("engine", "sdk", "game", "app", "tests", "fuzz", "bench", "tools")
# Sources that are meant not to compile: a build test checks that they fail.
NOT_BUILT = ("tests/cmake/",)
# A test body is a long run of assertion macros, each a branch: the analyser's default
# (deep) mode spends its whole path budget on every one (about 3 s per test, most of a test
# file's time). Tests, fuzz targets and benchmarks get the shallow mode, which inlines less;
# the game's and the engine's own code the deep one.
SHALLOW_FOLDERS = ("tests", "fuzz", "bench")
SHALLOW_ARGS = ["-Xclang", "-analyzer-config", "-Xclang", "mode=shallow"]
CACHE_DAYS = 30
DIAGNOSTIC = re.compile(r"^(/[^:\n]+):(\d+):(\d+): (warning|error|note): ")
FINDING = re.compile(r"^[^:\s]+:\d+:\d+: (warning|error): ")


def relative(path):
    return os.path.relpath(os.path.realpath(path), ROOT)


def compile_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_args(args, source):
    """The compile command turned into one that writes the preprocessed text with comments."""
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg == source:
            continue
        out.append(arg)
    return out + ["-E", "-C", "-o", "-", source]


def tidy_args(rel, shallow):
    return SHALLOW_ARGS if shallow or rel.split("/", 1)[0] in SHALLOW_FOLDERS else []


def cache_key(entry, rel, common, shallow):
    args = compile_args(entry)
    pre = subprocess.run(preprocess_args(args, entry["file"]), cwd=entry["directory"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if pre.returncode != 0:
        return None  # clang-tidy will say why
    digest = hashlib.sha256(common)
    for part in args + tidy_args(rel, shallow) + [rel]:
        digest.update(part.encode() + b"\0")
    digest.update(pre.stdout)
    return digest.hexdigest()


def clean_output(text):
    """Paths made relative to the tree (headers are reached through the build's include
    links), and clang's counts of suppressed warnings dropped."""
    lines = []
    for line in text.splitlines():
        if re.match(r"^\d+ warnings?( and \d+ errors?)? generated\.$", line):
            continue
        if line.startswith(("Suppressed ", "Use -header-filter", "Error while processing")):
            continue
        match = DIAGNOSTIC.match(line)
        if match:
            line = relative(match.group(1)) + line[len(match.group(1)):]
        lines.append(line)
    return lines


def findings(lines):
    """Each diagnostic with the lines that follow it (source, caret, notes), by its first line."""
    found = {}
    current = None
    for line in lines:
        if FINDING.match(line):
            current = line.replace(",-warnings-as-errors]", "]")
            found.setdefault(current, [])
        elif current is not None:
            found[current].append(line)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-p", dest="build", default=os.path.join(ROOT, "build", "clang"))
    parser.add_argument("-j", dest="jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--no-cache", action="store_true")
    parser.add_argument("--shallow", action="store_true")
    parser.add_argument("files", nargs="*")
    options = parser.parse_args()

    database = os.path.join(options.build, "compile_commands.json")
    with open(database, encoding="utf-8") as f:
        entries = {}
        for entry in json.load(f):
            path = os.path.join(entry["directory"], entry["file"])
            entries[relative(path)] = dict(entry, file=path)
    wanted = list(dict.fromkeys(relative(f) for f in options.files)) or sorted(entries)
    missing = [f for f in wanted if f not in entries]
    if missing:
        sys.exit("tidy: not in %s: %s" % (database, " ".join(missing)))
    files = [f for f in wanted
             if f.split("/", 1)[0] in FOLDERS and not f.startswith(NOT_BUILT)]

    version = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                             check=True).stdout
    common = hashlib.sha256(version)
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        common.update(f.read())
    common = common.digest()
    cache = os.environ.get("MINE_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "mine-tidy")
    os.makedirs(cache, exist_ok=True)

    def check(rel):
        entry = entries[rel]
        key = None if options.no_cache else cache_key(entry, rel, common, options.shallow)
        marker = key and os.path.join(cache, key)
        if marker and os.path.exists(marker):
            os.utime(marker)
            return rel, "cached", [], 0.0
        start = time.monotonic()
        run = subprocess.run(["clang-tidy", "-p", options.build, "--quiet"]
                             + ["--extra-arg=" + a for a in tidy_args(rel, options.shallow)]
                             + [entry["file"]],
                             cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
        seconds = time.monotonic() - start
        lines = clean_output(run.stdout)
        if run.returncode == 0 and not any(FINDING.match(line) for line in lines):
            if marker:
                open(marker, "w").close()
            return rel, "clean", [], seconds
        return rel, "failed", lines, seconds

    started = time.monotonic()
    counts = {"cached": 0, "clean": 0, "failed": 0}
    failed = []
    problems = {}
    slowest = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for rel, status, lines, seconds in pool.map(check, files):
            counts[status] += 1
            if status != "cached":
                slowest.append((seconds, rel))
            if status == "failed":
                failed.append(rel)
                found = findings(lines)
                for first, rest in found.items():
                    problems.setdefault(first, rest)
                if not found:
                    problems.setdefault(rel + ": clang-tidy failed without a finding:", lines[-20:])
    for first, rest in sorted(problems.items()):
        print(first)
        for line in rest:
            print(line)

    # Markers not used for a month belong to files long changed.
    limit = time.time() - CACHE_DAYS * 86400
    for name in os.listdir(cache):
        path = os.path.join(cache, name)
        if os.path.getmtime(path) < limit:
            os.remove(path)

    slowest.sort(reverse=True)
    print("tidy: %d files: %d clean, %d from the cache, %d with findings (%d findings) in %.0f s"
          " (clang-tidy ran %.0f s in all)"
          % (len(files), counts["clean"], counts["cached"], counts["failed"], len(problems),
             time.monotonic() - started, sum(seconds for seconds, _ in slowest)))
    if slowest and os.environ.get("MINE_TIDY_TIMES"):
        for seconds, rel in slowest[:15]:
            print("tidy: %6.1f s %s" % (seconds, rel))
    if failed:
        print("tidy: files with findings: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

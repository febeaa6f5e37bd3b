#!/usr/bin/python3
"""Splits a perf recording of the real program's collection by the step of the run.

Usage: split_run_profile.py PERF_FILE...

Reads recordings made by real_program_run.sh with VORMELIS_REAL_RUN_PERF (call
graphs from DWARF, so each sample's stack reaches the run's own functions) and
prints, for the program's samples, the share of each step of the run, and
within it how much went to the program's own code and libraries, to malloc
and free, to page faults (first touches of memory) and to the rest of the
kernel (sockets, polling, scheduling).
"""

import collections
import subprocess
import sys

# The steps, each known by the functions that only it calls; a sample belongs
# to the first step whose function is nearest its leaf.
STEPS = [
    ("downloads (client, sockets)", ("platform::http::", "HttpDownloader")),
    ("reading pages", ("collector::reply::", "platform::json::")),
    ("rows to the list", ("BuyerListModel::Append", "BuyerListModel::SetCaption",
                          "BuyerListModel::AddSubItem", "BuyerListModel::EndAppending",
                          "BuyerListModel::Clear")),
    ("pending-message step", ("Application::ProcessMessages",)),
    ("count box", ("Application::ShowMessage",)),
    ("rest of the run", ("collector::run::",)),
]
OUTSIDE = "outside the run (event loop, X thread)"
KINDS = ["own code and libraries", "malloc and free", "page faults", "kernel, other"]
MALLOC = ("malloc", "free", "_int_", "unlink_chunk", "tcache")


def samples(perf_file):
    """Yields each sample of the program as its frames' symbols, leaf first."""
    script = subprocess.run(
        ["perf", "script", "-i", perf_file, "--comm", "vormelis,QXcbEventQueue",
         "-F", "ip,sym,dso"],
        capture_output=True, text=True, check=True).stdout
    for block in script.split("\n\n"):
        frames = [line.split(None, 1)[1] for line in block.splitlines()
                  if len(line.split(None, 1)) == 2]
        if frames:
            yield frames


def step_of(frames):
    for frame in frames:
        for name, markers in STEPS:
            if any(marker in frame for marker in markers):
                return name
    return OUTSIDE


def kind_of(frames):
    leaf = frames[0]
    if any("exc_page_fault" in frame for frame in frames):
        return KINDS[2]
    if "[kernel" in leaf:
        return KINDS[3]
    if "libc.so" in leaf and any(word in leaf for word in MALLOC):
        return KINDS[1]
    return KINDS[0]


def main():
    table = collections.defaultdict(collections.Counter)
    total = 0
    for perf_file in sys.argv[1:]:
        for frames in samples(perf_file):
            table[step_of(frames)][kind_of(frames)] += 1
            total += 1
    if total == 0:
        sys.exit("no samples of the program")
    print(f"{'step':40} {'all':>6} " + " ".join(f"{kind:>23}" for kind in KINDS))
    for step, counts in sorted(table.items(), key=lambda item: -sum(item[1].values())):
        shares = [f"{100 * counts[kind] / total:22.1f}%" for kind in KINDS]
        print(f"{step:40} {100 * sum(counts.values()) / total:5.1f}% " + " ".join(shares))
    print(f"{total} samples")


if __name__ == "__main__":
    main()

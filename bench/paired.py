#!/usr/bin/env python3
"""Times two commands against each other in alternating pairs: A, B, A, B ...

usage: paired.py PAIRS 'COMMAND_A' 'COMMAND_B' ['PREPARE']

Each command is one shell command line, run as a whole process with its output thrown away;
PREPARE (if given) runs before every timed run, untimed (for example, to empty an output
folder). One untimed run of each comes first. With FIGURE=printed in the environment the figure
of a run is the first number the command prints (its own best time) instead of its wall time.

Prints one line: "median_A median_B median_ratio min_ratio max_ratio" in seconds, where each
ratio is B/A of one pair (above 1: A is faster), so that a drift of the machine's speed during
the runs moves both sides of a pair alike.
"""
import os
import statistics
import subprocess
import sys
import time

pairs = int(sys.argv[1])
command_a, command_b = sys.argv[2], sys.argv[3]
prepare = sys.argv[4] if len(sys.argv) > 4 else None
printed = os.environ.get("FIGURE") == "printed"


def run(command):
    if prepare:
        subprocess.run(prepare, shell=True, check=True)
    start = time.perf_counter()
    done = subprocess.run(command, shell=True, stdout=subprocess.PIPE if printed else subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("paired.py: failed (%d): %s" % (done.returncode, command))
    return float(done.stdout.split()[0]) if printed else seconds


run(command_a)
run(command_b)
a, b = [], []
for _ in range(pairs):
    a.append(run(command_a))
    b.append(run(command_b))
ratios = [y / x for x, y in zip(a, b)]
print("%.6f %.6f %.4f %.4f %.4f" % (statistics.median(a), statistics.median(b),
                                    statistics.median(ratios), min(ratios), max(ratios)))

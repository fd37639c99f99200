#!/usr/bin/env python3
"""Times the multiple mode on 400 generated sources of about 200 lines each:
a child process per source, -j (every core) and -j1, side by side.

    bench/many.py ZU32 [--runs N] [--sources N]

The three ways take turns run by run, so that the machine's changing load
falls on all alike; each row gives the median and the best wall time, the
ratio of the child-process median to its own, and the peak memory of the
zu32 process that was started (with child processes: the parent's only;
the Debian package time measures it).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from measure import peak_memory

HERE = os.path.dirname(os.path.abspath(__file__))
# gen_qil.py turns this code size into five procedures: about 200 lines.
CODE_BYTES = 2000


def run(zu32, args):
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        pid = os.posix_spawn(zu32, [zu32] + args, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    return elapsed, os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zu32")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--sources", type=int, default=400)
    options = parser.parse_args()
    zu32 = os.path.abspath(options.zu32)
    directory = tempfile.mkdtemp(prefix="zu32-many-")
    try:
        template = os.path.join(directory, "template.s")
        subprocess.run([sys.executable, os.path.join(HERE, "gen_qil.py"), str(CODE_BYTES),
                        template], check=True)
        with open(template, "rb") as source:
            text = source.read()
        os.remove(template)
        for i in range(options.sources):
            with open(os.path.join(directory, f"s{i:04}.s"), "wb") as out:
                out.write(text)
        lines = text.count(b"\n")
        pattern = os.path.join(directory, "*.s")
        ways = [("child processes", [pattern]), ("-j", ["-j", pattern]), ("-j1", ["-j1", pattern])]
        times = {name: [] for name, _ in ways}
        for _ in range(options.runs):
            for name, args in ways:
                elapsed, code = run(zu32, args)
                if code != 0:
                    sys.exit(f"{name}: exit code {code}")
                times[name].append(elapsed)
        memory = {name: peak_memory([zu32] + args, directory) for name, args in ways}
        base = statistics.median(times["child processes"])
        print(f"{options.sources} sources of {lines} lines, {options.runs} runs each, "
              f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}")
        print(f"{'way':<16} {'median ms':>10} {'best ms':>8} {'speed-up':>9} {'peak KiB':>9}")
        for name, _ in ways:
            median = statistics.median(times[name])
            print(f"{name:<16} {median * 1000:>10.1f} {min(times[name]) * 1000:>8.1f} "
                  f"{base / median:>8.1f}x {memory[name]:>9}")
    finally:
        shutil.rmtree(directory)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Times the compiler on generated programs of growing size; run.sh is the
way in. Reports per size the median wall time over repeated runs, source
lines per second and peak memory, the start-up cost of an empty source next
to /bin/true, luac5.4 on the same program in Lua when it is installed, and
with --callgrind the instructions per source line."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_qil  # noqa: E402

DEFAULT_SIZES = [1024, 4096, 16384, 32768, 65000]
# Key assignments in 20 keydefs: the cost per line should stay flat.
KEY_ASSIGNMENTS = [500, 1000, 2000]


TIME = "/usr/bin/time"


def run_once(argv, cwd):
    """Wall seconds and exit code of one run. posix_spawn and waitpid add far
    less of their own than subprocess, whose overhead would pull every ratio
    towards 1."""
    null = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, null, fd) for fd in (0, 1, 2)]
        previous = os.getcwd()
        os.chdir(cwd)
        try:
            start = time.perf_counter()
            pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
            _, status = os.waitpid(pid, 0)
            elapsed = time.perf_counter() - start
        finally:
            os.chdir(previous)
    finally:
        os.close(null)
    return elapsed, os.waitstatus_to_exitcode(status)


def peak_memory(argv, cwd):
    """Peak resident KiB of one run. A child forked from this interpreter
    would count the interpreter's own pages, so a small launcher runs it."""
    if not os.access(TIME, os.X_OK):
        return "?"
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.call([TIME, "-f", "%M", "-o", report.name] + argv, cwd=cwd,
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
        return report.read().strip() or "?"


def measure_side_by_side(argvs, cwd, runs):
    """For each command: median wall seconds, peak resident KiB and the exit
    codes seen. The commands take turns run by run, so that a change in the
    machine's load falls on all of them alike."""
    times = [[] for _ in argvs]
    codes = [set() for _ in argvs]
    for _ in range(runs):
        for index, argv in enumerate(argvs):
            elapsed, code = run_once(argv, cwd)
            times[index].append(elapsed)
            codes[index].add(code)
    return [(statistics.median(times[index]), peak_memory(argv, cwd), codes[index])
            for index, argv in enumerate(argvs)]


def instructions(argv, cwd):
    """Instructions executed, counted by callgrind."""
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
        cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected\s*:\s*(\d+)", result.stderr)
    return int(found.group(1)) if found else None


def count_lines(path):
    with open(path, "rb") as source:
        return source.read().count(b"\n")


def zu32_argv(zu32, source):
    return [zu32, "-q", "-!", source]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--zu32", required=True, help="the compiler to time")
    parser.add_argument("--runs", type=int, default=21, help="runs per measurement (median)")
    parser.add_argument("--sizes", type=int, nargs="+", default=DEFAULT_SIZES,
                        help="estimated code bytes of the generated programs")
    parser.add_argument("--callgrind", action="store_true",
                        help="also count instructions per source line (slow)")
    parser.add_argument("--keep", action="store_true", help="keep the generated programs")
    args = parser.parse_args()

    zu32 = os.path.abspath(args.zu32)
    luac = shutil.which("luac5.4")
    if args.callgrind and not shutil.which("valgrind"):
        sys.exit("--callgrind needs valgrind")
    work = tempfile.mkdtemp(prefix="zu32-bench-")
    try:
        empty = os.path.join(work, "empty.s")
        open(empty, "w").close()
        (true_time, true_rss, _), (empty_time, empty_rss, empty_codes) = measure_side_by_side(
            [["/bin/true"], zu32_argv(zu32, empty)], work, args.runs)
        print(f"start-up: empty source {empty_time * 1e3:.2f} ms, {empty_rss} KiB "
              f"(exit {sorted(empty_codes)}); /bin/true {true_time * 1e3:.2f} ms, {true_rss} KiB")
        empty_ir = instructions(zu32_argv(zu32, empty), work) if args.callgrind else None
        if empty_ir is not None:
            print(f"start-up instructions: {empty_ir}")
        if not luac:
            print("luac5.4 not found: no Lua comparison (Debian package lua5.4)")
        if not os.access(TIME, os.X_OK):
            print(f"{TIME} not found: no peak memory (Debian package time)")

        header = f"{'code bytes':>10} {'procs':>6} {'lines':>6} {'median ms':>10} {'lines/s':>10} " \
                 f"{'peak KiB':>9} {'exit':>5} {'.mac bytes':>10}"
        if luac:
            header += f" {'luac ms':>8} {'zu32/luac':>9}"
        if args.callgrind:
            header += f" {'instr/line':>10}"
        print(header)
        for size in args.sizes:
            source = os.path.join(work, f"bench{size}.s")
            lua = os.path.join(work, f"bench{size}.lua")
            gen_qil.main(["gen_qil.py", str(size), source, lua])
            lines = count_lines(source)
            commands = [zu32_argv(zu32, source)]
            if luac:
                commands.append([luac, "-o", os.devnull, lua])
            results = measure_side_by_side(commands, work, args.runs)
            seconds, rss, codes = results[0]
            mac = os.path.join(work, f"bench{size}.mac")
            mac_size = os.path.getsize(mac) if os.path.exists(mac) else "-"
            row = f"{size:>10} {gen_qil.procedure_count(size):>6} {lines:>6} {seconds * 1e3:>10.2f} " \
                  f"{lines / seconds:>10.0f} {rss:>9} {','.join(map(str, sorted(codes))):>5} {mac_size:>10}"
            if luac:
                luac_seconds, _, luac_codes = results[1]
                ratio = f"{seconds / luac_seconds:.2f}" if luac_codes == {0} else "luac failed"
                row += f" {luac_seconds * 1e3:>8.2f} {ratio:>9}"
            if args.callgrind:
                ir = instructions(zu32_argv(zu32, source), work)
                per_line = f"{(ir - (empty_ir or 0)) / lines:.0f}" if ir is not None else "?"
                row += f" {per_line:>10}"
            print(row, flush=True)
        print(f"{'key assignments':>16} {'lines':>6} {'median ms':>10} {'lines/s':>10} "
              f"{'exit':>5} {'.mac bytes':>10}")
        for assignments in KEY_ASSIGNMENTS:
            source = os.path.join(work, f"keys{assignments}.s")
            gen_qil.main(["gen_qil.py", "--keys", str(assignments), source])
            lines = count_lines(source)
            (seconds, _, codes), = measure_side_by_side([zu32_argv(zu32, source)], work, args.runs)
            mac = os.path.join(work, f"keys{assignments}.mac")
            mac_size = os.path.getsize(mac) if os.path.exists(mac) else "-"
            print(f"{assignments:>16} {lines:>6} {seconds * 1e3:>10.2f} {lines / seconds:>10.0f} "
                  f"{','.join(map(str, sorted(codes))):>5} {mac_size:>10}", flush=True)
        if args.callgrind:
            print("instr/line leaves out the start-up instructions")
    finally:
        if args.keep:
            print(f"programs kept in {work}")
        else:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()

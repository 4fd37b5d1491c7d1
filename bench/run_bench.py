#!/usr/bin/env python3
"""Benchmarks the rating program on generated workloads.

Builds the program in release mode, generates each workload once (cached in
build-bench/workloads), runs the program several times in a fresh directory
and prints per workload: the median wall time, the peak resident memory, the
median time of `cat` over the same two reports (the input floor), their ratio,
and, where the target is an instruction count, the instructions of the whole
process under callgrind. Each line ends with the target and whether it is met.
Exits non-zero when a target is missed.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
WORK = os.path.join(BUILD, "workloads")
GEN = os.path.join(ROOT, "bench", "gen_workload.py")

# name, generator arguments, runs, target kind, target value
WORKLOADS = [
    ("typical", ["--players", "12", "--filler", "2000"], 9, "instructions", 1.2e6),
    ("players-1k", ["--players", "1000"], 9, "instructions-vs-typical", 2.0),
    ("players-100k", ["--players", "100000", "--shared", "0.8", "--tied", "0.05"], 7, "cat-ratio", 100),
    ("players-1m", ["--players", "1000000", "--shared", "0.8", "--tied", "0.05"], 5, "cat-ratio-memory", 100),
    ("names-200k", ["--players", "200000"], 5, "cat-ratio", 100),
    ("colliding-200k", ["--players", "200000", "--colliding"], 5, "time-vs-previous", 3),
    # Names chosen against the hash the program used before its hash was
    # keyed, beside ordinary names of the same count, length and start.
    ("long-200k", ["--players", "200000", "--long"], 5, "cat-ratio", 100),
    ("flood-200k", ["--players", "200000", "--flood"], 5, "time-vs-previous", 2),
    ("long-1m", ["--players", "1000000", "--long"], 3, "cat-ratio", 100),
    ("flood-1m", ["--players", "1000000", "--flood"], 3, "time-vs-previous", 2),
    ("reports-200mb", ["--players", "12", "--filler", "2500000"], 9, "cat-ratio", 2.5),
    ("claims-2g", ["--players", "3", "--claim", "2000000000"], 9, "memory", 10),
]


TIME = "/usr/bin/time"


def run(command, cwd):
    """Runs command; returns (seconds, peak resident kB, exit status).

    The peak comes from /usr/bin/time: a child forked from this interpreter
    would report the interpreter's own memory as its peak.
    """
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        status = subprocess.run([TIME, "-o", report.name, "-f", "%M"] + command, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        peak = int(report.read().split()[-1])
    return seconds, peak, status


def instructions(binary, directory):
    out = os.path.join(directory, "callgrind.out")
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, binary, "new.rep", "old.rep"],
        cwd=directory, capture_output=True, text=True)
    os.unlink(out)
    for line in result.stderr.splitlines():
        if "Collected" in line:
            return int(line.split()[-1].replace(",", ""))
    raise RuntimeError("callgrind gave no count:\n" + result.stderr)


def main():
    if not os.path.exists(TIME):
        print("installing the time command", file=sys.stderr)
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"], check=True)
    # `make bench BENCH_FLAGS=-DRATING_PORTABLE_EXTENDED=ON` measures the
    # program's own extended arithmetic where the x87 unit would be used.
    flags = os.environ.get("BENCH_FLAGS", "").split()
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release", "-DRATING_TESTS=OFF",
                    "-DRATING_PORTABLE_EXTENDED=OFF", "-DRATING_PORTABLE_LINE_SCAN=OFF",
                    # One hash key in every run, so that instruction counts repeat.
                    "-DRATING_PIN_KEY=ON"] + flags,
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2)], check=True,
                   stdout=subprocess.DEVNULL)
    binary = os.path.join(BUILD, "rating")
    with open(os.path.join(BUILD, "CMakeCache.txt")) as cache:
        path = next((line.split("=", 1)[1].strip() for line in cache
                     if line.startswith("RATING_EXTENDED_PATH:")), "unknown")
    print(f"extended arithmetic measured: {path}")
    have_valgrind = shutil.which("valgrind") is not None
    typical_instructions = None
    previous_median = None
    failures = 0
    print(f"{'workload':<14} {'median s':>9} {'peak MB':>8} {'cat s':>8} {'ratio':>7} {'instructions':>13}  target")
    for name, args, runs, kind, target in WORKLOADS:
        source = os.path.join(WORK, name)
        if not os.path.exists(os.path.join(source, "old.rep")):
            subprocess.run([sys.executable, GEN, source, "--seed", "7"] + args, check=True)
        times, peaks = [], []
        for _ in range(runs):
            with tempfile.TemporaryDirectory(dir=BUILD) as scratch:
                for f in ("rating.ini", "new.rep", "old.rep"):
                    os.link(os.path.join(source, f), os.path.join(scratch, f))
                seconds, peak, status = run([binary, "new.rep", "old.rep"], scratch)
                if kind != "memory" and status != 0:
                    raise RuntimeError(f"{name}: rating exited with {status}")
                times.append(seconds)
                peaks.append(peak)
        # The floor is short and noisy: take it often.
        cat = statistics.median(
            run(["cat", "new.rep", "old.rep"], source)[0] for _ in range(max(runs, 15)))
        median = statistics.median(times)
        peak_mb = max(peaks) / 1024
        ratio = median / cat if cat > 0 else float("inf")
        count = None
        if kind.startswith("instructions") and have_valgrind:
            with tempfile.TemporaryDirectory(dir=BUILD) as scratch:
                for f in ("rating.ini", "new.rep", "old.rep"):
                    os.link(os.path.join(source, f), os.path.join(scratch, f))
                count = instructions(binary, scratch)
        if kind == "instructions":
            typical_instructions = count
            met = count is not None and count < target
            goal = f"under {target / 1e6:.1f} M instructions"
        elif kind == "instructions-vs-typical":
            met = count is not None and typical_instructions and count < target * typical_instructions
            goal = f"under {target:.0f}x typical instructions"
        elif kind == "cat-ratio":
            met = ratio < target
            goal = f"within {target:g}x cat"
        elif kind == "time-vs-previous":
            met = median < target * previous_median
            goal = f"within {target:.0f}x the time of the line above"
        elif kind == "cat-ratio-memory":
            met = ratio < target and peak_mb < 300
            goal = f"within {target:.0f}x cat, under 300 MB"
        else:
            met = peak_mb < target
            goal = f"under {target:.0f} MB"
        previous_median = median
        failures += not met
        shown = f"{count:,}" if count is not None else "-"
        print(f"{name:<14} {median:9.3f} {peak_mb:8.1f} {cat:8.4f} {ratio:7.1f} {shown:>13}  "
              f"{goal}: {'met' if met else 'MISSED'}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

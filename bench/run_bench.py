#!/usr/bin/env python3
"""Benchmarks the rating program on generated workloads.

Builds the program in release mode, generates each workload once (cached in
build-bench/workloads, or in the folder BENCH_DATA names: the workloads of
four million players take 900 MB), runs the program several times in a fresh
directory and prints per workload: the median wall time, the peak resident
memory, that peak in bytes per pair of rows (one row of each report), for
workloads of 100,000 players and more the processor time (user and system)
in nanoseconds per pair, which holds better than wall time on a shared
machine, the
median time of `cat` over the same two reports (the input floor), their ratio,
and, where the target is an instruction count, the instructions of the whole
process under callgrind. Each line ends with the target and whether it is met.
Instruction counts repeat exactly on one machine and setup; they move by
some thousands with the length of the paths and of the environment, which
the process copies at its start. A missed target is printed, not failed: the benchmark exits 0 whenever it
ran, since times on a shared machine vary from run to run.

BENCH_ONLY=name,name runs only those workloads, and with them any workload
whose time a target compares theirs with. BENCH_INSTRUCTIONS=1 counts the
instructions of every workload under callgrind, not only of those whose
target is a count. BENCH_FLAGS gives more CMake flags for the build.

With BENCH_BEFORE naming another build of the program (the one before a
change), each workload runs that binary and this one in turn, run by run, so
that both see the same machine, and the line shows the median of the ratios
of this one's time to the other's; a workload with a target against the
binary before is judged by that ratio. BENCH_BEFORE_FLAGS=flags builds that
other program itself, in build-bench-before, as the benchmark's build with
these CMake flags added: a speed trick that a flag turns off is measured
against the program without it.

It installs nothing: it names what is missing (/usr/bin/time, valgrind) and
stops.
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
WORK = os.environ.get("BENCH_DATA") or os.path.join(BUILD, "workloads")
BEFORE_BUILD = os.path.join(ROOT, "build-bench-before")
GEN = os.path.join(ROOT, "bench", "gen_workload.py")

# name, generator arguments, runs, target kind, target value. A target of
# kind "time-vs" is a pair: the workload whose median time this one's is
# held against, and the most it may take as a multiple of it.
WORKLOADS = [
    ("typical", ["--players", "12", "--filler", "2000"], 9, "instructions", 350000),
    # No more than the build before this round's speed work took.
    ("players-1k", ["--players", "1000"], 9, "instructions", 5667204),
    ("players-100k", ["--players", "100000", "--shared", "0.8", "--tied", "0.05"], 7, "cat-ratio", 100),
    ("players-1m", ["--players", "1000000", "--shared", "0.8", "--tied", "0.05"], 5, "bytes-per-pair", 100),
    ("players-4m", ["--players", "4000000", "--shared", "0.8", "--tied", "0.05"], 5, "same-curve", 1.3),
    ("names-200k", ["--players", "200000"], 5, "cat-ratio", 100),
    # Names aimed at the table of the benchmark's pinned key
    # (gen_workload.py), against ordinary names of the same count, length
    # and start.
    ("colliding-200k", ["--players", "200000", "--colliding"], 5, "time-vs", ("names-200k", 2)),
    ("long-200k", ["--players", "200000", "--long"], 5, "cat-ratio", 100),
    ("flood-200k", ["--players", "200000", "--flood"], 5, "time-vs", ("long-200k", 2)),
    ("long-1m", ["--players", "1000000", "--long"], 3, "cat-ratio", 100),
    ("flood-1m", ["--players", "1000000", "--flood"], 3, "time-vs", ("long-1m", 2)),
    ("reports-200mb", ["--players", "12", "--filler", "2500000"], 9, "cat-ratio", 2.5),
    ("short-lines-200mb", ["--players", "12", "--filler", "1250000", "--filler-width", "80"], 9, "cat-ratio", 2.5),
    ("claims-2g", ["--players", "3", "--claim", "2000000000"], 9, "memory", 10),
]


# Against the binary before a change (BENCH_BEFORE): the most this one may
# take, as a share of that one's time.
BEFORE_TARGETS = {"players-1m": 0.6, "reports-200mb": 0.8, "short-lines-200mb": 0.7}

# Workloads from this many players per report on show their time per pair.
PER_PAIR_FROM = 100000

# The workload whose time per pair players-4m's is held against.
SAME_CURVE_AS = "players-1m"

TIME = "/usr/bin/time"


def run(command, cwd, cpu=None):
    """Runs command; returns (seconds, peak resident kB, exit status). When
    `cpu` is a list, the processor time of the command (user and system)
    is appended to it.

    The peak comes from /usr/bin/time: a child forked from this interpreter
    would report the interpreter's own memory as its peak.
    """
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        status = subprocess.run([TIME, "-o", report.name, "-f", "%U %S %M"] + command, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        fields = report.read().split()
        peak = int(fields[-1])
    if cpu is not None:
        cpu.append(float(fields[-3]) + float(fields[-2]))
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


def build(folder, flags):
    """Configures and builds the benchmark's program in `folder`; its path.
    `make bench BENCH_FLAGS=-DRATING_PORTABLE_EXTENDED=ON` measures the
    program's own extended arithmetic where the x87 unit would be used."""
    subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-DCMAKE_BUILD_TYPE=Release", "-DRATING_TESTS=OFF",
                    "-DRATING_PORTABLE_EXTENDED=OFF", "-DRATING_PORTABLE_LINE_SCAN=OFF",
                    # One hash key in every run, so that instruction counts repeat.
                    "-DRATING_PIN_KEY=ON"] + flags,
                   check=True, stdout=subprocess.DEVNULL)
    jobs = os.environ.get("JOBS") or str(os.cpu_count() or 2)
    subprocess.run(["cmake", "--build", folder, "-j", jobs, "--target", "rating"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(folder, "rating")


def selected(only):
    """The workloads to run: those of `only` (all when empty) and any whose
    time a target of theirs is held against, in the order of WORKLOADS."""
    if not only:
        return list(WORKLOADS)
    unknown = only - {w[0] for w in WORKLOADS}
    if unknown:
        raise SystemExit(f"no such workload: {', '.join(sorted(unknown))}")
    wanted = set(only)
    for name, _, _, kind, target in WORKLOADS:
        if name in only and kind == "time-vs":
            wanted.add(target[0])
        if name in only and kind == "same-curve":
            wanted.add(SAME_CURVE_AS)
    return [w for w in WORKLOADS if w[0] in wanted]


def missing_tools():
    """What the benchmark needs and the machine lacks, with the Debian
    package that has it."""
    missing = []
    if not os.path.exists(TIME):
        missing.append(f"{TIME} (package time)")
    if shutil.which("valgrind") is None:
        missing.append("valgrind (package valgrind)")
    return missing


def main():
    missing = missing_tools()
    if missing:
        print("the benchmark needs: " + ", ".join(missing), file=sys.stderr)
        return 2
    binary = build(BUILD, os.environ.get("BENCH_FLAGS", "").split())
    with open(os.path.join(BUILD, "CMakeCache.txt")) as cache:
        path = next((line.split("=", 1)[1].strip() for line in cache
                     if line.startswith("RATING_EXTENDED_PATH:")), "unknown")
    print(f"extended arithmetic measured: {path}")
    before = os.environ.get("BENCH_BEFORE")
    before_flags = os.environ.get("BENCH_BEFORE_FLAGS")
    if before_flags:
        before = build(BEFORE_BUILD, os.environ.get("BENCH_FLAGS", "").split() + before_flags.split())
    all_instructions = os.environ.get("BENCH_INSTRUCTIONS", "") not in ("", "0")
    only = set(filter(None, os.environ.get("BENCH_ONLY", "").split(",")))
    if before:
        print(f"before: {before}" + (f" (built with {before_flags})" if before_flags else ""))
    missed = 0
    medians = {}  # name: median wall time
    measured = {}  # name: (ns per pair, bytes per pair)
    print(f"{'workload':<18} {'median s':>9} {'peak MB':>8} {'B/pair':>8} {'ns/pair':>8} {'cat s':>8} "
          f"{'ratio':>7} {'instructions':>13} {'wall/cpu':>9}  target")
    if before:
        print("wall/cpu: medians of this binary's wall and processor time over the one before, run by run")
    for name, args, runs, kind, target in selected(only):
        source = os.path.join(WORK, name)
        if not os.path.exists(os.path.join(source, "old.rep")):
            subprocess.run([sys.executable, GEN, source, "--seed", "7"] + args, check=True)
        pairs = int(args[args.index("--players") + 1])
        times, cpu_times, peaks, ratios, cpu_ratios = [], [], [], [], []
        for i in range(runs):
            # This binary and the one before run in turn, each first every
            # other time, so that neither always finds the caches warmer.
            order = [(binary, True), (before, False)] if i % 2 == 0 else [(before, False), (binary, True)]
            pair, cpu_pair = {}, {}
            for program, mine in order:
                if not program:
                    continue
                with tempfile.TemporaryDirectory(dir=BUILD) as scratch:
                    for f in ("rating.ini", "new.rep", "old.rep"):
                        os.link(os.path.join(source, f), os.path.join(scratch, f))
                    cpu = []
                    seconds, peak, status = run([program, "new.rep", "old.rep"], scratch, cpu)
                if kind != "memory" and status != 0:
                    raise RuntimeError(f"{name}: {program} exited with {status}")
                pair[mine] = seconds
                cpu_pair[mine] = cpu[0]
                if mine:
                    times.append(seconds)
                    cpu_times.append(cpu[0])
                    peaks.append(peak)
            if before:
                ratios.append(pair[True] / pair[False])
                if cpu_pair[False] > 0:
                    cpu_ratios.append(cpu_pair[True] / cpu_pair[False])
        # The floor is short and noisy: take it often.
        cat = statistics.median(
            run(["cat", "new.rep", "old.rep"], source)[0] for _ in range(max(runs, 15)))
        median = statistics.median(times)
        peak_mb = max(peaks) / 1024
        bytes_per_pair = max(peaks) * 1024 / pairs
        ns_per_pair = statistics.median(cpu_times) * 1e9 / pairs
        measured[name] = (ns_per_pair, bytes_per_pair)
        ratio = median / cat if cat > 0 else float("inf")
        against = statistics.median(ratios) if ratios else None
        against_cpu = statistics.median(cpu_ratios) if cpu_ratios else None
        count = None
        if kind == "instructions" or all_instructions:
            with tempfile.TemporaryDirectory(dir=BUILD) as scratch:
                for f in ("rating.ini", "new.rep", "old.rep"):
                    os.link(os.path.join(source, f), os.path.join(scratch, f))
                count = instructions(binary, scratch)
        if kind == "instructions":
            met = count is not None and count <= target
            goal = f"at most {target:,} instructions"
        elif kind == "cat-ratio":
            met = ratio < target
            goal = f"within {target:g}x cat"
        elif kind == "time-vs":
            other, times_other = target
            met = median < times_other * medians[other]
            goal = f"within {times_other:g}x the time of {other}"
        elif kind == "bytes-per-pair":
            met = bytes_per_pair <= target
            goal = f"at most {target:g} bytes per pair"
        elif kind == "same-curve":
            # Against SAME_CURVE_AS: time per pair within `target` times its,
            # memory per pair no higher.
            base = measured[SAME_CURVE_AS]
            met = ns_per_pair <= target * base[0] and bytes_per_pair <= base[1]
            goal = f"per pair within {target:g}x the time of {SAME_CURVE_AS}, memory no higher"
        else:
            met = peak_mb < target
            goal = f"under {target:.0f} MB"
        if against_cpu is not None and name in BEFORE_TARGETS:
            met = met and against_cpu <= BEFORE_TARGETS[name]
            goal += f"; at most {BEFORE_TARGETS[name]:g}x before"
        medians[name] = median
        missed += not met
        shown = f"{count:,}" if count is not None else "-"
        per_pair = f"{ns_per_pair:8.0f}" if pairs >= PER_PAIR_FROM else f"{'-':>8}"
        vs = f"{against:4.2f}/{against_cpu:4.2f}" if against_cpu is not None else f"{'-':>9}"
        print(f"{name:<18} {median:9.3f} {peak_mb:8.1f} {bytes_per_pair:8.0f} {per_pair} {cat:8.4f} "
              f"{ratio:7.1f} {shown:>13} {vs}  {goal}: {'met' if met else 'MISSED'}", flush=True)
    if missed:
        print(f"{missed} target(s) missed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Interrupts runs on a 2 x 1,000,000-player pair at random moments.

Each trial runs the program beside an old rating.txt, sends SIGINT, SIGTERM or
SIGKILL after a random delay from under half to one and a half times the length of a
whole run (most of a run is reading, the writing comes at its end; a run that
was slower than measured may still be writing after a whole length), and then
checks the folder: rating.txt must be the old table or the new one, whole,
and nothing else may be there but the inputs. After SIGKILL the one thing
that may be left is a complete new table under a temporary name, and only
when the kill fell in the instant between naming the new file and renaming
it; the script reports such a case and fails on anything else.

    tests/e2e/interrupt_check.py [trials]    (default 30, in turn per signal)

The program is a release build of its own in build-interrupt, and the pair of
reports is made there once by bench/gen_workload.py.
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build-interrupt")
SOURCE = os.path.join(BUILD, "players-1m")
GEN = os.path.join(ROOT, "bench", "gen_workload.py")
INPUTS = ("rating.ini", "new.rep", "old.rep")
OLD_TABLE = b"the old table\r\n"


def main():
    trials = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release", "-DRATING_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", "rating"],
                   check=True, stdout=subprocess.DEVNULL)
    binary = os.path.join(BUILD, "rating")
    if not os.path.exists(os.path.join(SOURCE, "old.rep")):
        subprocess.run([sys.executable, GEN, SOURCE, "--seed", "7", "--players", "1000000",
                        "--shared", "0.8", "--tied", "0.05"], check=True)

    def scratch_folder(parent):
        folder = tempfile.mkdtemp(dir=parent)
        for name in INPUTS:
            os.link(os.path.join(SOURCE, name), os.path.join(folder, name))
        with open(os.path.join(folder, "rating.txt"), "wb") as f:
            f.write(OLD_TABLE)
        return folder

    with tempfile.TemporaryDirectory(dir=BUILD) as parent:
        folder = scratch_folder(parent)
        start = time.perf_counter()
        subprocess.run([binary, "new.rep", "old.rep"], cwd=folder, check=True)
        length = time.perf_counter() - start
        with open(os.path.join(folder, "rating.txt"), "rb") as f:
            new_table = f.read()

        rng = random.Random(11)
        signals = [signal.SIGINT, signal.SIGTERM, signal.SIGKILL]
        failures = 0
        outcomes = {"old": 0, "new": 0}
        for trial in range(trials):
            sig = signals[trial % len(signals)]
            folder = scratch_folder(parent)
            process = subprocess.Popen([binary, "new.rep", "old.rep"], cwd=folder,
                                       stdout=subprocess.DEVNULL)
            # Most of a run is reading; the writing comes at its end.
            time.sleep(rng.uniform(0.4, 1.6) * length)
            process.send_signal(sig)
            process.wait()
            with open(os.path.join(folder, "rating.txt"), "rb") as f:
                table = f.read()
            extra = sorted(set(os.listdir(folder)) - set(INPUTS) - {"rating.txt"})
            problem = None
            if table == OLD_TABLE:
                outcomes["old"] += 1
            elif table == new_table:
                outcomes["new"] += 1
            else:
                problem = f"rating.txt is neither table ({len(table)} bytes)"
            for name in extra:
                with open(os.path.join(folder, name), "rb") as f:
                    whole = f.read() == new_table
                if sig == signal.SIGKILL and whole and name.startswith(".rating.txt."):
                    print(f"trial {trial}: SIGKILL between naming and renaming left {name}, whole")
                else:
                    problem = f"stray file {name}"
            if problem:
                failures += 1
                print(f"trial {trial}: {signal.Signals(sig).name}: {problem}")
        print(f"{trials} interrupted runs of a {length:.2f} s run: old table kept {outcomes['old']}, "
              f"new table in place {outcomes['new']}, failures {failures}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

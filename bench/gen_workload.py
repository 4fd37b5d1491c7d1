#!/usr/bin/env python3
"""Writes a pair of valid turn reports and a rating.ini into a directory.

Deterministic from --seed. The later report is new.rep (turn T+1), the earlier
one old.rep (turn T). --players sets the players per report, --shared the share
of names common to both, --tied the share of rows that repeat another row's
values (and so its rating), --filler the lines of other text before the status
table, --target-mb pads the report with filler lines until it is about that
size. --claim overrides the player count written in the header.
"""
import argparse
import os
import random


def row(name, values):
    return name + "".join("  " + v for v in values)


def values(rng):
    c = [f"{rng.uniform(0.5, 9.9):.1f}" for _ in range(4)]
    c.append(f"{rng.uniform(10, 99999):.1f}")
    c.append(f"{rng.uniform(10, 99999):.1f}")
    c.append(str(rng.randint(0, 400)))
    return c


def write_report(path, turn, names, rng, tied, filler_lines, claim):
    count = claim if claim is not None else len(names)
    rows = []
    previous = None
    for name in names:
        v = previous if previous is not None and rng.random() < tied else values(rng)
        previous = v
        rows.append(row(name, v))
    filler = "Fleet movements: the 3rd squadron holds position over Vorna, sector 4.\r\n"
    with open(path, "w", newline="") as f:
        f.write(f"Trevix VANT Bench-1 generated, Turn {turn}\r\n")
        f.write("Game master: bench\r\n\r\n")
        f.write(f"Players: {count}\r\n\r\n")
        f.write(filler * filler_lines)
        f.write("Status of Players\r\nName  Values\r\n----  ------\r\n")
        f.write("".join(r + "\r\n" for r in rows))
        f.write("End of report\r\n")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("directory")
    p.add_argument("--players", type=int, default=12)
    p.add_argument("--shared", type=float, default=0.8)
    p.add_argument("--tied", type=float, default=0.05)
    p.add_argument("--filler", type=int, default=0)
    p.add_argument("--target-mb", type=float, default=0)
    p.add_argument("--claim", type=int, default=None)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--turn", type=int, default=41)
    a = p.parse_args()
    rng = random.Random(a.seed)
    os.makedirs(a.directory, exist_ok=True)
    names = [f"P{i:07d}x{rng.randint(0, 999)}" for i in range(a.players)]
    shared = int(a.players * a.shared)
    old_names = names[:shared] + [f"Q{i:07d}" for i in range(a.players - shared)]
    new_names = names[:]
    rng.shuffle(old_names)
    rng.shuffle(new_names)
    filler = a.filler
    if a.target_mb:
        filler = max(filler, int(a.target_mb * 1e6 / 73))
    write_report(os.path.join(a.directory, "new.rep"), a.turn + 1, new_names, rng, a.tied, filler, a.claim)
    write_report(os.path.join(a.directory, "old.rep"), a.turn, old_names, rng, a.tied, filler, a.claim)
    with open(os.path.join(a.directory, "rating.ini"), "w", newline="") as f:
        f.write("; bench\r\n%N. %R %T(%t) %P(%p) %#(%@) was %n\r\n")


if __name__ == "__main__":
    main()

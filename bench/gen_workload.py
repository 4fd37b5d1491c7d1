#!/usr/bin/env python3
"""Writes a pair of valid turn reports and a rating.ini into a directory.

Deterministic from --seed. The later report is new.rep (turn T+1), the earlier
one old.rep (turn T). --players sets the players per report, --shared the share
of names common to both, --tied the share of rows that repeat another row's
values (and so its rating), --filler the lines of other text before the status
table, --target-mb pads the report with filler lines until it is about that
size. --filler-width sets the length of each filler line, its CR LF
included (73 bytes unless given). --claim overrides the player count written in the header. --colliding
makes every name one that the program's name hash files on the same value,
as someone who read the source could choose them.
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


MASK = (1 << 64) - 1


def mix(h, word):
    """One step of the program's name hash over an eight-byte word."""
    h = ((h ^ word) * 0xFF51AFD7ED558CCD) & MASK
    return h ^ (h >> 32)


def colliding_names(count, rng):
    """Sixteen-byte names whose hash is one and the same: the second word
    undoes whatever the first did to the hash state."""
    start = 0x9E3779B97F4A7C15 ^ 16
    meet = 0x0123456789ABCDEF
    banned = {0x00, 0x09, 0x0A, 0x0D, 0x20}
    letters = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    names, seen = [], set()
    while len(names) < count:
        first = bytes(rng.choice(letters) for _ in range(8))
        second = (mix(start, int.from_bytes(first, "little")) ^ meet).to_bytes(8, "little")
        if banned.intersection(second) or first in seen:
            continue
        seen.add(first)
        names.append((first + second).decode("latin-1"))
    return names


FILLER = "Fleet movements: the 3rd squadron holds position over Vorna, sector 4."


def filler_line(width):
    """A filler line of `width` bytes, its CR LF included."""
    if width is None:
        return FILLER + "\r\n"
    text = (FILLER + " ") * (width // len(FILLER) + 1)
    return text[:max(width - 2, 0)] + "\r\n"


def write_report(path, turn, names, rng, tied, filler_lines, claim, filler_width=None):
    count = claim if claim is not None else len(names)
    rows = []
    previous = None
    for name in names:
        v = previous if previous is not None and rng.random() < tied else values(rng)
        previous = v
        rows.append(row(name, v))
    filler = filler_line(filler_width)
    with open(path, "w", newline="", encoding="latin-1") as f:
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
    p.add_argument("--filler-width", type=int, default=None)
    p.add_argument("--target-mb", type=float, default=0)
    p.add_argument("--claim", type=int, default=None)
    p.add_argument("--colliding", action="store_true")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--turn", type=int, default=41)
    a = p.parse_args()
    rng = random.Random(a.seed)
    os.makedirs(a.directory, exist_ok=True)
    shared = int(a.players * a.shared)
    if a.colliding:
        pool = colliding_names(2 * a.players - shared, rng)
        names, extra = pool[:a.players], pool[a.players:]
    else:
        names = [f"P{i:07d}x{rng.randint(0, 999)}" for i in range(a.players)]
        extra = [f"Q{i:07d}" for i in range(a.players - shared)]
    old_names = names[:shared] + extra
    new_names = names[:]
    rng.shuffle(old_names)
    rng.shuffle(new_names)
    filler = a.filler
    if a.target_mb:
        filler = max(filler, int(a.target_mb * 1e6 / len(filler_line(a.filler_width))))
    write_report(os.path.join(a.directory, "new.rep"), a.turn + 1, new_names, rng, a.tied, filler, a.claim,
                 a.filler_width)
    write_report(os.path.join(a.directory, "old.rep"), a.turn, old_names, rng, a.tied, filler, a.claim,
                 a.filler_width)
    with open(os.path.join(a.directory, "rating.ini"), "w", newline="") as f:
        f.write("; bench\r\n%N. %R %T(%t) %P(%p) %#(%@) was %n\r\n")


if __name__ == "__main__":
    main()

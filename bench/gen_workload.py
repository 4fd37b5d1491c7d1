#!/usr/bin/env python3
"""Writes a pair of valid turn reports and a rating.ini into a directory.

Deterministic from --seed. The later report is new.rep (turn T+1), the earlier
one old.rep (turn T). --players sets the players per report, --shared the share
of names common to both, --tied the share of rows that repeat another row's
values (and so its rating), --filler the lines of other text before the status
table, --target-mb pads the report with filler lines until it is about that
size. --filler-width sets the length of each filler line, its CR LF
included (73 bytes unless given). --claim overrides the player count written in the header. --colliding
makes every name one that the hash the program used before its hash was
keyed files on the same value, as someone who read the source could choose
them. --flood makes names of 232 bytes in groups of 63 that share one value
of that hash (and so its 32-bit tag), the groups' home slots 128 apart in
the earlier report's table, all names starting with the same 216 bytes;
--long makes names of the same length and start that share nothing more.
Both write rows whose values are single digits, so that a row fits in a
line of 255 bytes.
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
    """One step of the unkeyed name hash over an eight-byte word."""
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


FLOOD_START = b"F" * 216
FLOOD_LENGTH = 232


def inverse(odd):
    return pow(odd, -1, 1 << 64)


def unkeyed_state(words, length):
    h = 0x9E3779B97F4A7C15 ^ length
    for w in words:
        h = mix(h, w)
    return h


def flood_names(count, capacity, rng):
    """Names in groups of 63, each group on one value of the unkeyed hash
    whose home slot in a table of `capacity` slots is 128 * group. The last
    two words of each name are chosen so that the state before them, which
    the shared start fixes, is led to the group's value: the final steps of
    the hash are undone one by one to find the state they must reach."""
    start = unkeyed_state([int.from_bytes(FLOOD_START[i:i + 8], "little")
                           for i in range(0, len(FLOOD_START), 8)], FLOOD_LENGTH)
    banned = {0x00, 0x09, 0x0A, 0x0D, 0x20}
    names, group = [], 0
    while len(names) < count:
        value = (rng.getrandbits(64) & ~(capacity - 1)) | (128 * group % capacity)
        state = value ^ (value >> 29) ^ (value >> 58)
        state = (state * inverse(0xC4CEB9FE1A85EC53)) & MASK
        state ^= state >> 32
        before_mix = (state * inverse(0xFF51AFD7ED558CCD)) & MASK
        members = 0
        while members < 63 and len(names) < count:
            first = bytes(rng.randrange(33, 127) for _ in range(8))
            second = (mix(start, int.from_bytes(first, "little")) ^ before_mix).to_bytes(8, "little")
            if banned.intersection(second):
                continue
            names.append((FLOOD_START + first + second).decode("latin-1"))
            members += 1
        group += 1
    return names


def long_names(count, rng):
    """Names of the flood's length and start, otherwise ordinary."""
    start = FLOOD_START.decode("latin-1")
    return [start + f"{i:08d}" + "".join(chr(rng.randrange(33, 127)) for _ in range(8))
            for i in range(count)]


def digit_values(rng):
    return [str(rng.randint(0, 9)) for _ in range(7)]


FILLER = "Fleet movements: the 3rd squadron holds position over Vorna, sector 4."


def filler_line(width):
    """A filler line of `width` bytes, its CR LF included."""
    if width is None:
        return FILLER + "\r\n"
    text = (FILLER + " ") * (width // len(FILLER) + 1)
    return text[:max(width - 2, 0)] + "\r\n"


def write_report(path, turn, names, rng, tied, filler_lines, claim, filler_width=None,
                 short_values=False):
    count = claim if claim is not None else len(names)
    rows = []
    previous = None
    for name in names:
        if short_values:
            rows.append(name + "".join(" " + v for v in digit_values(rng)))
            continue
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
    p.add_argument("--flood", action="store_true")
    p.add_argument("--long", action="store_true")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--turn", type=int, default=41)
    a = p.parse_args()
    rng = random.Random(a.seed)
    os.makedirs(a.directory, exist_ok=True)
    shared = int(a.players * a.shared)
    if a.flood or a.long:
        # The earlier report's names come first, each group whole; the later
        # report's own names are asked for only, so theirs may share the
        # home slots of earlier groups.
        capacity = 16
        while capacity < 2 * a.players:
            capacity *= 2
        pool = (flood_names(2 * a.players - shared, capacity, rng) if a.flood
                else long_names(2 * a.players - shared, rng))
        names = pool[:shared] + pool[a.players:]
        extra = pool[shared:a.players]
    elif a.colliding:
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
        filler = max(filler, int(a.target_mb * 1e6 / len(filler_line(a.filler_width, a.flood or a.long))))
    write_report(os.path.join(a.directory, "new.rep"), a.turn + 1, new_names, rng, a.tied, filler, a.claim,
                 a.filler_width, a.flood or a.long)
    write_report(os.path.join(a.directory, "old.rep"), a.turn, old_names, rng, a.tied, filler, a.claim,
                 a.filler_width, a.flood or a.long)
    with open(os.path.join(a.directory, "rating.ini"), "w", newline="") as f:
        f.write("; bench\r\n%N. %R %T(%t) %P(%p) %#(%@) was %n\r\n")


if __name__ == "__main__":
    main()

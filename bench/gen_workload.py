#!/usr/bin/env python3
"""Writes a pair of valid turn reports and a rating.ini into a directory.

Deterministic from --seed. The later report is new.rep (turn T+1), the earlier
one old.rep (turn T). --players sets the players per report, --shared the share
of names common to both, --tied the share of rows that repeat another row's
values (and so its rating), --filler the lines of other text before the status
table, --target-mb pads the report with filler lines until it is about that
size. --filler-width sets the length of each filler line, its CR LF
included (73 bytes unless given). --claim overrides the player count written
in the header.

--colliding makes every name one of sixteen bytes aimed at the program's
name table: under the key that the benchmark's build pins (RATING_PIN_KEY),
the program's hash (SipHash-1-3, as in src/standings/name_index.cc) puts its
home slot in the first eighth of the earlier report's table, so that the
names crowd together, as someone who knew the key could choose them. (A
run takes a fresh key otherwise, and then these are ordinary names.)
--flood aims names of 232 bytes the same way, all starting with the same
216 bytes, so that every comparison of two of them reads that far; --long
makes names of the same length and start that are not aimed. Both write rows
whose values are single digits, so that a row fits in a line of 255 bytes.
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

# The key of the benchmark's build (RATING_PIN_KEY, src/io/process.cc): one
# key in every run, so that names can be aimed at the program's table.
PINNED_KEY = (0x0706050403020100, 0x0F0E0D0C0B0A0908)


def rotate(x, bits):
    return ((x << bits) | (x >> (64 - bits))) & MASK


def sip_round(v0, v1, v2, v3):
    v0 = (v0 + v1) & MASK
    v1 = rotate(v1, 13) ^ v0
    v0 = rotate(v0, 32)
    v2 = (v2 + v3) & MASK
    v3 = rotate(v3, 16) ^ v2
    v0 = (v0 + v3) & MASK
    v3 = rotate(v3, 21) ^ v0
    v2 = (v2 + v1) & MASK
    v1 = rotate(v1, 17) ^ v2
    v2 = rotate(v2, 32)
    return v0, v1, v2, v3


def sip_start(key=PINNED_KEY):
    return (key[0] ^ 0x736F6D6570736575, key[1] ^ 0x646F72616E646F6D,
            key[0] ^ 0x6C7967656E657261, key[1] ^ 0x7465646279746573)


def sip_words(state, data):
    """The state after the whole eight-byte words of `data`."""
    v0, v1, v2, v3 = state
    for i in range(0, len(data) - len(data) % 8, 8):
        word = int.from_bytes(data[i:i + 8], "little")
        v3 ^= word
        v0, v1, v2, v3 = sip_round(v0, v1, v2, v3)
        v0 ^= word
    return v0, v1, v2, v3


def sip_finish(state, tail, length):
    """The hash from the state after the whole words, the bytes after them
    and the length of the whole name."""
    v0, v1, v2, v3 = state
    last = ((length & 0xFF) << 56) | int.from_bytes(tail, "little")
    v3 ^= last
    v0, v1, v2, v3 = sip_round(v0, v1, v2, v3)
    v0 ^= last
    v2 ^= 0xFF
    for _ in range(3):
        v0, v1, v2, v3 = sip_round(v0, v1, v2, v3)
    return v0 ^ v1 ^ v2 ^ v3


def name_hash(name, key=PINNED_KEY):
    """The program's name hash (hashName in src/standings/name_index.cc):
    SipHash-1-3 under `key`."""
    whole = len(name) - len(name) % 8
    return sip_finish(sip_words(sip_start(key), name), name[whole:], len(name))


def table_capacity(players):
    """The slots of the earlier report's name table: a power of two, at
    least 16 and twice the names."""
    capacity = 16
    while capacity < 2 * players:
        capacity *= 2
    return capacity


# An aimed name's home slot lies in the first 1/CROWDING of the table, so the
# names of a report overfill that part and run together into one long walk.
CROWDING = 8


def aimed_names(count, capacity, start, rng):
    """Names of `start` and then sixteen printable bytes whose home slots, in
    a table of `capacity` slots under the benchmark's key, lie in its first
    1/CROWDING: drawn at random and kept when they land there."""
    banned = {0x00, 0x09, 0x0A, 0x0D, 0x20}
    letters = bytes(c for c in range(33, 127) if c not in banned)
    window = capacity // CROWDING
    length = len(start) + 16
    state = sip_words(sip_start(), start)
    names, seen = [], set()
    while len(names) < count:
        end = bytes(rng.choice(letters) for _ in range(16))
        if end in seen:
            continue
        if sip_finish(sip_words(state, end), b"", length) & (capacity - 1) < window:
            seen.add(end)
            names.append((start + end).decode("latin-1"))
    return names


FLOOD_START = b"F" * 216
FLOOD_LENGTH = 232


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
        # The earlier report's names come first; the later report's own
        # names are only looked up.
        pool = (aimed_names(2 * a.players - shared, table_capacity(a.players), FLOOD_START, rng)
                if a.flood else long_names(2 * a.players - shared, rng))
        names = pool[:shared] + pool[a.players:]
        extra = pool[shared:a.players]
    elif a.colliding:
        pool = aimed_names(2 * a.players - shared, table_capacity(a.players), b"", rng)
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

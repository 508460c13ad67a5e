#!/usr/bin/env python3
"""Writes src/builtins/simulation/pattern/pattern_alphabet.cpp: the built-in handwriting alphabet of
the character matcher, 13 sets of the 73 symbols of
"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.;:?!+-/*=", 1 to 32 segments each.
Set 0 is the hand-drawn base below; sets 1 to 12 are variants of it (slant, width, stroke order, a
looser corner, small wobbles of the inner points). Every drawing is normalised with the aspect kept
(top-left at the origin, the longer side 1, y down) and rounded to three decimals, the form of the
recognition header files. Run from the repository root:
    python3 tools/pattern_alphabet/pattern_alphabet_gen.py
The output is committed; the program never reads a file for these drawings."""

import math

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.;:?!+-/*="
SETS = 13


def arc(cx, cy, rx, ry, a0, a1, n):
    """n segments of an ellipse from angle a0 to a1 (degrees; y down, so growing angles turn clockwise)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


RING_O = arc(0.42, 0.5, 0.42, 0.5, -90, -450, 12)
RING_SMALL_O = arc(0.45, 0.5, 0.45, 0.5, -90, -450, 10)
RING_ZERO = arc(0.3, 0.5, 0.3, 0.5, -90, -450, 12)

# Each symbol: its pen strokes, each a polyline in a box of height about 1, y growing downwards.
BASE = {
    # Capital A: the left leg drawn upward to the apex, the right leg down, then the bar.
    'A': [[(0, 1), (0, 0.91), (0.036, 0.714), (0.09, 0.55), (0.15, 0.4), (0.21, 0.26), (0.28, 0.12), (0.352, 0),
           (0.40, 0.12), (0.45, 0.27), (0.49, 0.42), (0.52, 0.56), (0.55, 0.68), (0.575, 0.78), (0.594, 0.876)],
          [(0.103, 0.438), (0.51, 0.429)]],
    'B': [[(0, 0), (0, 1)],
          [(0.03, 0), (0.45, 0.02), (0.6, 0.13), (0.6, 0.33), (0.45, 0.45), (0.05, 0.48), (0.55, 0.52), (0.7, 0.65),
           (0.7, 0.85), (0.5, 0.98), (0.03, 1)]],
    'C': [arc(0.5, 0.5, 0.5, 0.5, -40, -320, 10)],
    'D': [[(0, 0), (0, 1)], [(0.03, 0), (0.4, 0.02), (0.7, 0.2), (0.8, 0.5), (0.7, 0.8), (0.4, 0.98), (0.03, 1)]],
    'E': [[(0.7, 0), (0, 0), (0, 0.5), (0, 1), (0.75, 1)], [(0.05, 0.5), (0.55, 0.5)]],
    'F': [[(0.7, 0), (0, 0), (0, 0.5), (0, 1)], [(0.05, 0.48), (0.5, 0.48)]],
    'G': [arc(0.5, 0.5, 0.5, 0.5, -40, -330, 10) + [(0.93, 0.55), (0.55, 0.55)]],
    'H': [[(0, 0), (0, 1)], [(0.7, 0), (0.7, 1)], [(0.02, 0.5), (0.68, 0.5)]],
    'I': [[(0, 0), (0.5, 0)], [(0.25, 0.06), (0.25, 0.94)], [(0, 1), (0.5, 1)]],
    'J': [[(0.7, 0), (0.7, 0.7), (0.6, 0.92), (0.35, 1), (0.1, 0.92), (0, 0.72)]],
    'K': [[(0, 0), (0, 1)], [(0.65, 0), (0.05, 0.5), (0.7, 1)]],
    'L': [[(0, 0), (0, 1), (0.6, 1)]],
    'M': [[(0, 1), (0.1, 0), (0.4, 0.7), (0.7, 0), (0.8, 1)]],
    'N': [[(0, 1), (0, 0), (0.7, 1), (0.7, 0)]],
    'O': [RING_O],
    'P': [[(0, 0), (0, 1)], [(0.03, 0), (0.45, 0.02), (0.65, 0.15), (0.65, 0.35), (0.45, 0.5), (0.03, 0.52)]],
    'Q': [RING_O, [(0.5, 0.7), (0.95, 1.05)]],
    'R': [[(0, 0), (0, 1)], [(0.03, 0), (0.45, 0.02), (0.65, 0.15), (0.65, 0.35), (0.45, 0.5), (0.06, 0.52), (0.65, 1)]],
    'S': [[(0.8, 0.12), (0.6, 0), (0.25, 0.02), (0.05, 0.2), (0.15, 0.4), (0.45, 0.5), (0.75, 0.6), (0.85, 0.8),
           (0.65, 0.98), (0.3, 1), (0, 0.88)]],
    'T': [[(0, 0), (0.8, 0)], [(0.4, 0.06), (0.4, 1)]],
    'U': [[(0, 0), (0, 0.7), (0.12, 0.92), (0.35, 1), (0.58, 0.92), (0.7, 0.7), (0.7, 0)]],
    'V': [[(0, 0), (0.35, 1), (0.7, 0)]],
    'W': [[(0, 0), (0.2, 1), (0.45, 0.3), (0.7, 1), (0.9, 0)]],
    'X': [[(0, 0), (0.7, 1)], [(0.7, 0), (0, 1)]],
    'Y': [[(0, 0), (0.35, 0.5)], [(0.7, 0), (0.35, 0.5), (0.35, 1)]],
    'Z': [[(0, 0), (0.7, 0), (0, 1), (0.7, 1)]],
    'a': [[(0.7, 0.2), (0.5, 0.05), (0.25, 0.08), (0.05, 0.35), (0.05, 0.7), (0.25, 0.95), (0.5, 0.95), (0.7, 0.7),
           (0.72, 0.05), (0.72, 0.85), (0.85, 1)]],
    'b': [[(0, 0), (0, 1), (0, 0.6), (0.3, 0.42), (0.6, 0.55), (0.65, 0.8), (0.4, 1), (0.05, 0.95)]],
    # Small c, o, v and w carry a little curl (a tie), which sets them apart from their capitals.
    'c': [[(0.75, 0.2), (0.85, 0.05), (0.72, 0.15)] + arc(0.45, 0.52, 0.45, 0.48, -60, -318, 8)[1:]],
    'd': [[(0.6, 0.55), (0.45, 0.4), (0.2, 0.42), (0.02, 0.6), (0.05, 0.85), (0.25, 1), (0.5, 0.95), (0.62, 0.75),
           (0.65, 0), (0.65, 0.9), (0.75, 1)]],
    'e': [[(0.05, 0.55), (0.6, 0.5), (0.65, 0.3), (0.45, 0.1), (0.2, 0.15), (0, 0.45), (0.05, 0.8), (0.3, 1),
           (0.6, 0.95), (0.75, 0.8)]],
    'f': [[(0.7, 0.08), (0.5, 0), (0.3, 0.1), (0.25, 0.3), (0.25, 1)], [(0, 0.4), (0.6, 0.4)]],
    'g': [[(0.7, 0.1), (0.45, 0), (0.15, 0.05), (0.02, 0.25), (0.15, 0.45), (0.45, 0.48), (0.68, 0.35), (0.7, 0.05),
           (0.7, 0.8), (0.55, 1), (0.25, 1), (0.05, 0.85)]],
    'h': [[(0, 0), (0, 1), (0, 0.55), (0.25, 0.4), (0.5, 0.45), (0.6, 0.65), (0.6, 1)]],
    'i': [[(0.05, 0.3), (0.05, 1)], [(0.02, 0), (0.09, 0)]],
    'j': [[(0.35, 0.3), (0.35, 0.85), (0.25, 1), (0.05, 0.95), (0, 0.85)], [(0.33, 0), (0.4, 0)]],
    'k': [[(0, 0), (0, 1)], [(0.55, 0.4), (0.05, 0.7), (0.6, 1)]],
    'l': [[(0.05, 0), (0.04, 0.5), (0.03, 1)]],
    'm': [[(0, 0.3), (0, 1), (0, 0.45), (0.15, 0.3), (0.3, 0.35), (0.35, 0.55), (0.35, 1), (0.35, 0.5), (0.5, 0.3),
           (0.65, 0.35), (0.7, 0.55), (0.7, 1)]],
    'n': [[(0, 0.3), (0, 1), (0, 0.45), (0.2, 0.3), (0.45, 0.35), (0.55, 0.55), (0.55, 1)]],
    'o': [RING_SMALL_O + [(0.75, 0.06), (0.52, 0.05)]],
    'p': [[(0, 0), (0, 1), (0, 0.05), (0.4, 0), (0.6, 0.15), (0.6, 0.35), (0.4, 0.5), (0.05, 0.45)]],
    'q': [[(0.7, 0.1), (0.45, 0), (0.15, 0.05), (0.02, 0.25), (0.15, 0.45), (0.45, 0.48), (0.68, 0.35), (0.7, 0.05),
           (0.7, 1), (0.9, 0.85)]],
    'r': [[(0, 0.25), (0, 1), (0, 0.55), (0.2, 0.3), (0.45, 0.25), (0.6, 0.3)]],
    's': [[(0, 0.95), (0.35, 0.35), (0.5, 0), (0.6, 0.3), (0.75, 0.6), (0.7, 0.85), (0.45, 1), (0.15, 0.95)]],
    't': [[(0.3, 0), (0.3, 0.85), (0.4, 1), (0.6, 0.95)], [(0, 0.3), (0.6, 0.3)]],
    'u': [[(0, 0), (0, 0.7), (0.15, 0.95), (0.4, 1), (0.62, 0.9), (0.72, 0.6)], [(0.8, 0), (0.8, 1)]],
    'v': [[(0, 0), (0.35, 1), (0.7, 0), (0.9, 0.05), (0.72, 0.11)]],
    'w': [[(0, 0), (0.2, 1), (0.45, 0.3), (0.7, 1), (0.9, 0), (1.1, 0.05), (0.92, 0.11)]],
    'x': [[(0, 0.05), (0.3, 0.25), (0.4, 0.5), (0.3, 0.75), (0, 0.95)],
          [(0.75, 0.05), (0.45, 0.25), (0.35, 0.5), (0.45, 0.75), (0.75, 0.95)]],
    'y': [[(0, 0), (0.4, 0.55)], [(0.8, 0), (0.1, 1)]],
    'z': [[(0, 0), (0.7, 0), (0, 1), (0.7, 1)], [(0.1, 0.5), (0.6, 0.5)]],
    '0': [RING_ZERO, [(0.55, 0.1), (0.05, 0.9)]],
    # Digit 1: the flag up to the top, then down.
    '1': [[(0, 0.35), (0.134, 0.238), (0.267, 0.125), (0.404, 0), (0.389, 0.333), (0.373, 0.667), (0.358, 1)]],
    '2': [[(0.05, 0.25), (0.3, 0.02), (0.6, 0), (0.8, 0.2), (0.7, 0.5), (0.3, 0.8), (0, 1), (0.8, 1)]],
    '3': [[(0.05, 0.1), (0.5, 0), (0.85, 0.15), (0.8, 0.38), (0.4, 0.5), (0.85, 0.62), (0.85, 0.88), (0.5, 1),
           (0, 0.9)]],
    '4': [[(0.75, 1), (0.75, 0), (0, 0.7), (1, 0.7)]],
    '5': [[(0.85, 0), (0.1, 0), (0.05, 0.45), (0.6, 0.4), (0.85, 0.65), (0.75, 0.92), (0.4, 1), (0, 0.88)]],
    '6': [[(0.75, 0.05), (0.4, 0), (0.05, 0.4), (0, 0.75), (0.3, 1), (0.65, 0.95), (0.8, 0.72), (0.6, 0.5),
           (0.3, 0.5), (0.05, 0.7)]],
    '7': [[(0, 0), (0.8, 0), (0.4, 1)]],
    '8': [[(0.4, 0.5), (0.08, 0.3), (0.12, 0.05), (0.4, 0), (0.68, 0.05), (0.72, 0.3), (0.4, 0.5), (0.04, 0.72),
           (0.12, 0.95), (0.4, 1), (0.68, 0.95), (0.76, 0.72), (0.4, 0.5)]],
    '9': [[(0.7, 0.3), (0.45, 0.5), (0.15, 0.45), (0.02, 0.2), (0.28, 0), (0.6, 0), (0.75, 0.2), (0.7, 0.6),
           (0.55, 1)]],
    ',': [[(0.6, 0), (0.7, 0.3), (0.5, 0.7), (0, 1)]],
    # The full stop: the one horizontal segment; the minus: three collinear segments.
    '.': [[(0, 0), (1, 0)]],
    ';': [[(0.2, 0), (0.3, 0)], [(0.3, 0.55), (0.32, 0.75), (0.15, 1)]],
    # The colon's dots are short downward ticks, which keeps it apart from the equals sign.
    ':': [[(0, 0), (0, 0.1)], [(0, 0.9), (0, 1)]],
    '?': [[(0, 0.2), (0.2, 0.02), (0.5, 0), (0.7, 0.15), (0.65, 0.35), (0.35, 0.5), (0.35, 0.75)],
          [(0.33, 0.95), (0.4, 0.95)]],
    '!': [[(0, 0), (0, 0.72)], [(0, 0.95), (0.06, 0.95)]],
    '+': [[(0, 0.5), (1, 0.5)], [(0.5, 0), (0.5, 1)]],
    '-': [[(0, 0), (0.333, 0), (0.667, 0), (1, 0)]],
    '/': [[(0, 1), (0.6, 0)]],
    '*': [[(0, 0.5), (1, 0.5)], [(0.2, 0), (0.8, 1)], [(0.8, 0), (0.2, 1)]],
    '=': [[(0, 0), (1, 0)], [(0, 0.5), (1, 0.5)]],
}

# Per variant set 1..12: slant (x moves by slant x (1 - y)), width factor, stroke order reversed,
# corners loosened, wobble of the inner points.
VARIANTS = [
    (0.12, 1.0, False, False, 0.015),
    (-0.1, 0.85, False, True, 0.01),
    (0.0, 1.2, True, False, 0.02),
    (0.2, 0.9, False, False, 0.01),
    (0.05, 0.75, False, True, 0.015),
    (-0.15, 1.1, True, False, 0.01),
    (0.08, 1.25, False, False, 0.02),
    (0.15, 0.8, True, True, 0.01),
    (-0.05, 1.0, False, False, 0.025),
    (0.1, 1.15, False, True, 0.015),
    (0.25, 1.0, True, False, 0.01),
    (-0.08, 0.9, False, False, 0.02),
]


def wobble(seed, k):
    """A repeatable small number in [-1, 1]."""
    v = math.sin(seed * 12.9898 + k * 78.233) * 43758.5453
    return (v - math.floor(v)) * 2 - 1


def loosen(stroke):
    """Cuts every sharp corner of the stroke by a short chamfer."""
    out = [stroke[0]]
    for i in range(1, len(stroke) - 1):
        a, b, c = stroke[i - 1], stroke[i], stroke[i + 1]
        u = (a[0] - b[0], a[1] - b[1])
        w = (c[0] - b[0], c[1] - b[1])
        lu, lw = math.hypot(*u), math.hypot(*w)
        if lu < 1e-6 or lw < 1e-6:
            out.append(b)
            continue
        cos = (u[0] * w[0] + u[1] * w[1]) / (lu * lw)
        if cos > -0.5 and lu > 0.2 and lw > 0.2:  # a corner sharper than 120 degrees
            out.append((b[0] + u[0] / lu * 0.06, b[1] + u[1] / lu * 0.06))
            out.append((b[0] + w[0] / lw * 0.06, b[1] + w[1] / lw * 0.06))
        else:
            out.append(b)
    out.append(stroke[-1])
    return out


def variant(ch, strokes, v):
    slant, width, reverse, loose, amount = VARIANTS[v - 1]
    if ch == '-':
        # A minus drawn by hand sags a little: it must not become the full stop.
        strokes = [[(0, 0), (0.333, 0.03 + 0.01 * (v % 3)), (0.667, 0.02), (1, -0.01 * (v % 2))]]
    if ch == '.':
        return strokes
    if ch == 'l':
        # A slanted bar would read as the slash: the small l stays upright, in 1 to 4 pieces.
        n = 1 + v % 4
        return [[(0.05 - 0.02 * k / n, k / n) for k in range(n + 1)]]
    out = []
    for s, stroke in enumerate(strokes):
        if loose and len(stroke) > 2:
            stroke = loosen(stroke)
        pts = []
        for k, (x, y) in enumerate(stroke):
            inner = 0 < k < len(stroke) - 1
            dx = amount * wobble(v * 131 + s, k) if inner else 0.0
            dy = amount * wobble(v * 131 + s + 7, k) if inner else 0.0
            pts.append((x * width + slant * (1 - y) + dx, y + dy))
        out.append(pts)
    if reverse and len(out) > 1:
        out = out[::-1]
    return out


def normalise(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    scale = 1 / max(max(xs) - min(xs), max(ys) - min(ys))
    return [[((x - min(xs)) * scale, (y - min(ys)) * scale) for x, y in s] for s in strokes]


def fixed3(v):
    text = "%.3f" % v
    return "0.000" if text == "-0.000" else text


def segments(strokes):
    rows = []
    for s in strokes:
        for a, b in zip(s, s[1:]):
            rows.append((fixed3(a[0]), fixed3(a[1]), fixed3(b[0]), fixed3(b[1])))
    return rows


def main():
    assert set(BASE) == set(CHARS) and len(CHARS) == 73
    counts, rows = [], []
    for v in range(SETS):
        for ch in CHARS:
            strokes = BASE[ch] if v == 0 else variant(ch, BASE[ch], v)
            r = segments(normalise(strokes))
            assert 1 <= len(r) <= 32, (ch, v, len(r))
            counts.append(len(r))
            rows.extend(r)
    with open("src/builtins/simulation/pattern/pattern_alphabet.cpp", "w") as out:
        out.write("// Generated by tools/pattern_alphabet/pattern_alphabet_gen.py: the built-in handwriting\n"
                  "// alphabet, 13 sets of 73 symbols. Edit the generator, not this file.\n\n"
                  "#include \"builtins/simulation/pattern/pattern_alphabet.h\"\n\n"
                  "const int32_t patternShapeSegmentCounts[PATTERN_SHAPE_SYMBOLS] = {\n")
        for i in range(0, len(counts), 24):
            out.write("    " + ", ".join(str(c) for c in counts[i:i + 24]) + ",\n")
        out.write("};\n\nconst float patternShapeSegments[][4] = {\n")
        for g in range(len(counts)):
            first = sum(counts[:g])
            ch = CHARS[g % 73]
            out.write("    // %d: set %d, '%s'\n" % (g, g // 73, ch))
            for r in rows[first:first + counts[g]]:
                out.write("    {%sf, %sf, %sf, %sf},\n" % r)
        out.write("};\n\n"
                  "int32_t patternShapeFirstSegment(int32_t g) {\n"
                  "    static const auto firsts = [] {\n"
                  "        struct Table { int32_t at[PATTERN_SHAPE_SYMBOLS]; } t{};\n"
                  "        for (int32_t i = 1; i < PATTERN_SHAPE_SYMBOLS; ++i) t.at[i] = t.at[i - 1] + patternShapeSegmentCounts[i - 1];\n"
                  "        return t;\n"
                  "    }();\n"
                  "    return g >= 0 && g < PATTERN_SHAPE_SYMBOLS ? firsts.at[g] : 0;\n"
                  "}\n")
    print(len(rows), "segments")


if __name__ == "__main__":
    main()

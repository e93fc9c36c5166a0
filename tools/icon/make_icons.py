#!/usr/bin/env python3
"""Writes the game's icon (dist/icons/): a yellow craft flying up a dark blue rounded square,
as PNG at the hicolor sizes and as SVG. Standard library only; the output is committed.

    python3 tools/icon/make_icons.py
"""

import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "dist" / "icons"
SIZES = (32, 48, 64, 128, 256)
BACK, CRAFT, FLAME = (28, 44, 92), (255, 206, 64), (255, 110, 60)


def inside_craft(x, y):
    """The craft in unit coordinates (0..1, y down): a triangle with a notch, and a flame."""
    if 0.22 <= y <= 0.74:
        half = (y - 0.22) / 0.52 * 0.30
        if abs(x - 0.5) <= half and not (y > 0.62 and abs(x - 0.5) < (y - 0.62) * 1.2):
            return CRAFT
    if 0.72 <= y <= 0.86 and abs(x - 0.5) <= (0.86 - y) * 0.5:
        return FLAME
    return None


def pixel(size, px, py):
    # 4 x 4 samples a pixel for smooth edges.
    acc = [0, 0, 0, 0]
    for sy in range(4):
        for sx in range(4):
            x, y = (px + (sx + 0.5) / 4) / size, (py + (sy + 0.5) / 4) / size
            r = 0.18  # corner radius
            cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
            if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
                continue
            colour = inside_craft(x, y) or BACK
            for i in range(3):
                acc[i] += colour[i]
            acc[3] += 255
    n = 16
    alpha = acc[3] // n
    if alpha == 0:
        return (0, 0, 0, 0)
    cover = acc[3] // 255
    return (acc[0] // cover, acc[1] // cover, acc[2] // cover, alpha)


def png(size):
    rows = b""
    for y in range(size):
        rows += b"\0" + b"".join(bytes(pixel(size, x, y)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 1 1">
  <rect width="1" height="1" rx="0.18" fill="#1c2c5c"/>
  <path d="M0.5 0.22 L0.8 0.74 L0.6 0.74 L0.5 0.62 L0.4 0.74 L0.2 0.74 Z" fill="#ffce40"/>
  <path d="M0.43 0.72 L0.57 0.72 L0.5 0.86 Z" fill="#ff6e3c"/>
</svg>
"""


def main():
    for size in SIZES:
        path = OUT / f"{size}x{size}" / "zqv.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(size))
    (OUT / "scalable").mkdir(parents=True, exist_ok=True)
    (OUT / "scalable" / "zqv.svg").write_text(SVG, encoding="utf-8")


if __name__ == "__main__":
    main()

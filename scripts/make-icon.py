#!/usr/bin/env python3
"""Draws Kestrune's icon: a '#' prompt with a red caret on a cream tile under a kestrel-brown
title band. One drawing, rendered (with 4x4 samples a pixel, for smooth edges) at every size
Windows asks for on screens of 96 to 192 DPI and in Explorer: 16, 20, 24, 32, 48 and 256
pixels, 32-bit with alpha, the 256 one as PNG as Windows Vista and later store it.
Writes res/kestrune.ico (or the path given). Run again only to change the picture."""
import struct, sys, zlib

SIZES = (16, 20, 24, 32, 48, 256)
SAMPLES = 4
# The drawing, on a 32 x 32 grid: (left, top, right, bottom, colour), later ones on top.
TILE, FRAME = (250, 244, 228), (46, 34, 24)
BAND, INK, CARET = (150, 92, 42), (52, 36, 22), (200, 32, 32)
SHAPES = [
    (1, 1, 31, 31, FRAME),
    (2, 2, 30, 30, TILE),
    (2, 2, 30, 8, BAND),
    (9, 10, 12, 28, INK), (18, 10, 21, 28, INK),   # '#': two vertical bars
    (5, 12, 25, 15, INK), (5, 21, 25, 24, INK),    # and two horizontal ones
    (23, 25, 29, 28, CARET),
]

def sample(x, y):
    """The colour at grid point (x, y), or None outside the tile."""
    found = None
    for left, top, right, bottom, colour in SHAPES:
        if left <= x < right and top <= y < bottom:
            found = colour
    return found

def render(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = sample((px + (sx + 0.5) / SAMPLES) * 32 / size,
                               (py + (sy + 0.5) / SAMPLES) * 32 / size)
                    if c:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                row.append((r // covered, g // covered, b // covered,
                            255 * covered // (SAMPLES * SAMPLES)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows

def bmp_image(size, rows):
    """A 32-bit DIB as icons hold it: the header's height doubled, rows bottom up, BGRA, then
    the AND mask (1 bit a pixel, rows padded to 32 bits), set where the pixel is clear."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    stride = (size + 31) // 32 * 4
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)

def png_image(size, rows):
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in rows)
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

images = []
for size in SIZES:
    rows = render(size)
    images.append((size, png_image(size, rows) if size >= 256 else bmp_image(size, rows)))
directory = struct.pack('<HHH', 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, data in images:
    directory += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out = sys.argv[1] if len(sys.argv) > 1 else 'res/kestrune.ico'
with open(out, 'wb') as f:
    f.write(directory + b''.join(data for _, data in images))

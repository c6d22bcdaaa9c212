#!/usr/bin/env python3
"""Draws Kestrune's icon: 32x32, 16 colours, a kestrel-brown '#' prompt on a cream tile.
Writes res/kestrune.ico. Run again only to change the picture."""
import struct, sys

W = H = 32
# The 16 standard Windows colours, as red, green, blue.
palette = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),
           (192,192,192),(128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),
           (255,0,255),(0,255,255),(255,255,255)]
BLACK, DARK_YELLOW, RED, WHITE = 0, 3, 9, 15

def pixel(x, y):
    if x < 1 or y < 1 or x > 30 or y > 30:
        return None                      # transparent corner ring
    if x in (1, 30) or y in (1, 30):
        return BLACK                     # frame
    if y < 8:
        return DARK_YELLOW               # title band
    # '#': two vertical and two horizontal bars
    if (9 <= x <= 11 or 18 <= x <= 20) and 10 <= y <= 27:
        return BLACK
    if (12 <= y <= 14 or 21 <= y <= 23) and 5 <= x <= 24:
        return BLACK
    if 25 <= y <= 27 and 23 <= x <= 28:
        return RED                       # caret
    return WHITE

xor = bytearray()
andmask = bytearray()
for y in reversed(range(H)):             # bottom-up rows
    row = [pixel(x, y) for x in range(W)]
    for x in range(0, W, 2):
        a = row[x] if row[x] is not None else 0
        b = row[x+1] if row[x+1] is not None else 0
        xor.append((a << 4) | b)
    bits = 0
    for x in range(W):
        bits = (bits << 1) | (1 if row[x] is None else 0)
    andmask += struct.pack('>I', bits)
header = struct.pack('<IiiHHIIiiII', 40, W, H * 2, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
image = header + pal + bytes(xor) + bytes(andmask)
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', W, H, 16, 0, 1, 4, len(image), 22) + image
out = sys.argv[1] if len(sys.argv) > 1 else 'res/kestrune.ico'
open(out, 'wb').write(ico)

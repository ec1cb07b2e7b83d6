#!/usr/bin/env python3
# Draws the tool-bar pictures of the Configure Palette dialog and the New Component dialog's
# compile glyph as 24-bit BMP files (white is the transparent colour). Run in this folder.
import struct

WHITE = (255, 255, 255)
DARK = (30, 30, 30)
GREY = (64, 64, 64)
RED = (200, 30, 30)
BLUE = (40, 90, 200)


def write_bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + b'\0' * (row - w * 3)
    header = b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def tool(kind):
    def pixel(x, y):
        if kind == 'show':  # an open eye
            if (x - 8) ** 2 / 49 + (y - 8) ** 2 / 16 <= 1.0:
                return DARK if (x - 8) ** 2 + (y - 8) ** 2 <= 4 else (120, 190, 250)
        elif kind == 'hide':  # a closed eye
            if (y == 8 and 1 <= x <= 15) or (y == 10 and x in (3, 6, 10, 13)):
                return DARK
        elif kind in ('delete', 'empty'):  # a cross, framed for an empty item
            if 3 <= x <= 12 and (x == y or 15 - x == y):
                return RED
            if kind == 'empty' and 2 <= x <= 13 and 2 <= y <= 13 and (x in (2, 13) or y in (2, 13)):
                return (120, 120, 120)
        elif kind == 'down':
            if 4 <= y <= 11 and abs(x - 7.5) <= (11 - y) * 0.6 + 0.5:
                return BLUE
        elif kind == 'up':
            if 4 <= y <= 11 and abs(x - 7.5) <= (y - 4) * 0.6 + 0.5:
                return BLUE
        return WHITE
    return pixel


def compile_glyph(x, y):
    # a component body with a green arrow leaving it
    if 4 <= x <= 13 and 4 <= y <= 19:
        return GREY if x in (4, 13) or y in (4, 19) else (255, 236, 160)
    if y in (8, 15) and x <= 3:
        return GREY
    if 17 <= x <= 22 and abs(y - 12) <= (22 - x) * 0.6:
        return (40, 160, 60)
    if 14 <= x <= 17 and 10 <= y <= 14:
        return (40, 160, 60)
    return WHITE


for name, kind in [('ToolShow', 'show'), ('ToolHide', 'hide'), ('ToolDeleteEmpty', 'empty'),
                   ('ToolDown', 'down'), ('ToolUp', 'up'), ('ToolDelete', 'delete')]:
    write_bmp(name + '.bmp', 16, 16, tool(kind))
write_bmp('COMPILE.bmp', 24, 24, compile_glyph)

#!/usr/bin/env python3
"""Draws the editor's bitmap resources (palette buttons and Configure Palette pictures) as
24-bit BMP files in resources/pictures/. White is the transparent colour of every picture.
Run from anywhere: python3 resources/tools/draw_pictures.py"""
import os
import struct

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GRAY = (128, 128, 128)
LIGHT = (192, 192, 192)
RED = (220, 0, 0)
BLUE = (0, 0, 230)
GREEN = (0, 150, 0)
YELLOW = (250, 220, 110)
SKY = (166, 202, 240)

DIGITS = {  # 3 x 5 digits
    '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"],
    '3': ["111", "001", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"],
    '8': ["111", "101", "111", "101", "111"],
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[WHITE] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x1, y1, x2, y2, c):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        err = dx + dy
        while True:
            self.put(x1, y1, c)
            if x1 == x2 and y1 == y2:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def fill(self, x1, y1, x2, y2, c):  # both corners included
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.put(x, y, c)

    def box(self, x1, y1, x2, y2, outline, inside=None):
        if inside is not None:
            self.fill(x1, y1, x2, y2, inside)
        self.line(x1, y1, x2, y1, outline)
        self.line(x2, y1, x2, y2, outline)
        self.line(x2, y2, x1, y2, outline)
        self.line(x1, y2, x1, y1, outline)

    def polygon_fill(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            n = len(pts)
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if ya == yb:
                    continue
                if min(ya, yb) <= y < max(ya, yb):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1])) + 1):
                    self.put(x, y, c)

    def polygon(self, pts, outline, inside=None):
        if inside is not None:
            self.polygon_fill(pts, inside)
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            self.line(xa, ya, xb, yb, outline)

    def text(self, x, y, s, c):
        for ch in s:
            for r, row in enumerate(DIGITS[ch]):
                for k, bit in enumerate(row):
                    if bit == '1':
                        self.put(x + k, y + r, c)
            x += 4

    def save_bmp(self, path):
        row_bytes = (self.w * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            row = bytearray()
            for x in range(self.w):
                r, g, b = self.px[y][x]
                row += bytes((b, g, r))
            row += b'\0' * (row_bytes - len(row))
            data += row
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + data)


def arrow():
    c = Canvas(24, 24)
    pts = [(7, 3), (7, 19), (11, 15), (14, 21), (16, 20), (13, 14), (18, 14)]
    c.polygon(pts, BLACK, BLACK)
    return c


def link():
    c = Canvas(32, 32)
    c.line(5, 8, 18, 8, BLACK)
    c.line(18, 8, 18, 24, BLACK)
    c.line(18, 24, 27, 24, BLACK)
    c.line(18, 16, 10, 16, BLACK)  # a branch ending in a junction
    for x, y in ((5, 8), (27, 24), (18, 16)):
        c.fill(x - 2, y - 2, x + 2, y + 2, BLACK)
    return c


def poke():
    # A hand pointing up with its index finger: the Poke tool.
    c = Canvas(32, 32)
    skin = (255, 224, 189)
    finger = [(12, 3), (15, 3), (16, 4), (16, 14), (12, 14), (11, 4)]
    palm = [(7, 14), (23, 14), (24, 16), (24, 24), (21, 29), (11, 29), (8, 24), (6, 18)]
    c.polygon(palm, BLACK, skin)
    c.polygon(finger, BLACK, skin)
    for x in (16, 20):  # the folded fingers
        c.line(x, 14, x, 19, BLACK)
    c.line(7, 18, 11, 21, BLACK)  # the thumb
    return c


def marker1(is_input):
    c = Canvas(32, 32)
    if is_input:
        c.box(6, 11, 15, 20, BLACK, RED)
        c.line(16, 15, 26, 15, BLACK)
        c.line(16, 16, 26, 16, BLACK)
    else:
        c.box(16, 11, 25, 20, BLACK, BLUE)
        c.line(5, 15, 15, 15, BLACK)
        c.line(5, 16, 15, 16, BLACK)
    return c


def marker_bus(bits, is_input):
    c = Canvas(25, 25)
    x1, x2 = (3, 14) if is_input else (10, 21)
    c.box(x1, 1, x2, 23, GRAY, WHITE)
    label = str(bits)
    c.text(x1 + 2, 3, label, BLACK)
    for y in range(9, 23, 3):
        if is_input:
            c.line(x2 + 1, y, 23, y, BLACK)
        else:
            c.line(1, y, x1 - 1, y, BLACK)
    return c


def tab(state):
    c = Canvas(18, 18)
    body = YELLOW if state != 'hidden' else LIGHT
    c.polygon([(1, 5), (6, 5), (8, 3), (15, 3), (16, 5), (16, 15), (1, 15)], GRAY, body)
    if state == 'shown':
        for k in range(3):
            c.line(5, 9 + k, 8, 12 + k, GREEN)
            c.line(8, 12 + k, 14, 6 + k, GREEN)
    elif state == 'nofolder':
        for k in range(2):
            c.line(5 + k, 7, 12 + k, 14, RED)
            c.line(12 + k, 7, 5 + k, 14, RED)
    else:
        c.line(4, 10, 13, 10, GRAY)
    return c


def component(active):
    c = Canvas(24, 24)
    c.box(7, 3, 16, 20, BLACK, SKY if active else LIGHT)
    for y in (7, 16):
        c.line(3, y, 6, y, BLACK)
    c.line(17, 11, 20, 11, BLACK)
    if not active:
        for k in range(2):
            c.line(4 + k, 4, 19 + k, 19, RED)
            c.line(19 + k, 4, 4 + k, 19, RED)
    return c


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pictures')
    os.makedirs(out, exist_ok=True)
    pictures = {
        'ARROW': arrow(),
        'LINK': link(),
        'POKE': poke(),
        'INPUT': marker1(True),
        'OUTPUT': marker1(False),
        'ACTIVTAB': tab('shown'),
        'NOFOLDERTAB': tab('nofolder'),
        'NOTAB': tab('hidden'),
        'ACTIVCOMPONENT': component(True),
        'NOACTIVCOMPONENT': component(False),
    }
    for bits in (8, 16, 32):
        pictures['INPUT%d' % bits] = marker_bus(bits, True)
        pictures['OUTPUT%d' % bits] = marker_bus(bits, False)
    for name, canvas in sorted(pictures.items()):
        canvas.save_bmp(os.path.join(out, name + '.bmp'))


if __name__ == '__main__':
    main()

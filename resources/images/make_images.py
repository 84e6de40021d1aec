#!/usr/bin/env python3
"""Draws the program's bitmaps as PNG files (standard library only).

fold_plus.png  (resource 101): 11 x 13 raised grey button with a black plus sign
fold_minus.png (resource 102): the same button with a black minus sign
start.png: the start picture shown before a file is open (two drive cabinets and an arrow)

Run it from this folder to redraw the files: python3 make_images.py
"""
import math
import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def fold_sign(plus):
    w, h = 11, 13
    grey, white, dark, black = (192, 192, 192), (255, 255, 255), (128, 128, 128), (0, 0, 0)
    px = [[grey] * w for _ in range(h)]
    for x in range(w):
        px[0][x] = black
        px[h - 1][x] = black
    for y in range(h):
        px[y][0] = black
        px[y][w - 1] = black
    # raised edge: light top-left, dark bottom-right, inside the black outline
    for x in range(1, w - 1):
        px[1][x] = white
        px[h - 2][x] = dark
    for y in range(1, h - 1):
        px[y][1] = white
        px[y][w - 2] = dark
    px[h - 2][1] = dark
    cx, cy = w // 2, h // 2
    for x in range(cx - 2, cx + 3):
        px[cy][x] = black
    if plus:
        for y in range(cy - 2, cy + 3):
            px[y][cx] = black
    return w, h, px


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def start_picture():
    w, h = 480, 300
    top, bottom = (18, 42, 84), (70, 120, 170)
    px = [[mix(top, bottom, y / (h - 1))] * w for y in range(h)]
    px = [list(row) for row in px]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(h, y1)):
            for x in range(max(0, x0), min(w, x1)):
                px[y][x] = colour

    def cabinet(x0, body, front, leds):
        rect(x0 + 6, 66, x0 + 116, 236, (10, 20, 40))  # shadow
        rect(x0, 60, x0 + 110, 230, body)
        rect(x0 + 10, 72, x0 + 100, 130, front)  # display panel
        for i, led in enumerate(leds):
            rect(x0 + 16 + i * 22, 142, x0 + 30 + i * 22, 152, led)
        for i in range(6):  # cooling slots
            rect(x0 + 14, 170 + i * 9, x0 + 96, 174 + i * 9, mix(body, (0, 0, 0), 0.35))

    cabinet(60, (150, 150, 150), (90, 100, 90), [(0, 200, 0), (200, 160, 0), (120, 120, 120), (120, 120, 120)])
    cabinet(310, (205, 215, 230), (40, 90, 150), [(0, 220, 80), (0, 220, 80), (0, 160, 255), (0, 160, 255)])
    # arrow from the old drive to the new one
    for y in range(h):
        for x in range(w):
            if 190 <= x <= 270:
                dy = abs(y - 145)
                if x <= 245 and dy <= 7:
                    px[y][x] = (255, 200, 40)
                elif x > 245 and dy <= 24 - (x - 245):
                    px[y][x] = (255, 200, 40)
    # a soft wave along the bottom for the text line
    for x in range(w):
        crest = 262 + int(6 * math.sin(x / 40.0))
        for y in range(crest, h):
            px[y][x] = mix(px[y][x], (255, 255, 255), 0.18)
    return w, h, px


if __name__ == "__main__":
    write_png("fold_plus.png", *fold_sign(True))
    write_png("fold_minus.png", *fold_sign(False))
    write_png("start.png", *start_picture())

#!/usr/bin/env python3
"""Draws the program's bitmaps as PNG files (standard library only).

fold_plus.png  (resource 101): 11 x 13 raised grey button with a black plus sign
fold_minus.png (resource 102): the same button with a black minus sign
start.png: the start picture shown before a file is open (two drive cabinets and an arrow)
paramorph.ico: the Windows icon of the program and its installer, the same motif on a rounded
    square at 16, 32, 48 and 256 pixels (PNG images inside the ICO)

Run it from this folder to redraw the files: python3 make_images.py
"""
import math
import struct
import zlib


def png_bytes(width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b) or, with transparency, (r, g, b, a)."""
    channels = len(pixels[0][0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    colour_type = 6 if channels == 4 else 2
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, pixels))


def write_ico(path, images):
    """images: list of (size, png bytes); Windows Vista and later read PNG images in an ICO."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(path, "wb") as f:
        f.write(header + entries + data)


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


def icon_picture(size):
    """The start picture's motif for an icon of size x size pixels (r, g, b, a): a rounded square
    with the sky's gradient, the old grey drive, the arrow and the new light drive. It is drawn
    on a grid of 512 x 512 points and averaged down, so that edges are smooth at every size;
    small sizes leave out the details that would only blur (LEDs, cooling slots)."""
    step = max(2, 512 // size)
    n = size * step
    top, bottom = (18, 42, 84), (70, 120, 170)
    px = [[None] * n for _ in range(n)]
    radius = 0.16 * n
    for y in range(n):
        colour = mix(top, bottom, y / (n - 1))
        for x in range(n):
            # distance into a corner's circle decides whether the point is inside
            cx = min(max(x + 0.5, radius), n - radius)
            cy = min(max(y + 0.5, radius), n - radius)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                px[y][x] = colour

    def rect(x0, y0, x1, y1, colour):
        a, b = round(x0 * n), round(x1 * n)
        for y in range(round(y0 * n), round(y1 * n)):
            px[y][a:b] = [colour] * (b - a)

    def cabinet(x0, body, front, leds):
        rect(x0 + 0.03, 0.21, x0 + 0.33, 0.85, (10, 20, 40))  # shadow
        rect(x0, 0.18, x0 + 0.30, 0.82, body)
        rect(x0 + 0.04, 0.24, x0 + 0.26, 0.42, front)  # display panel
        if size >= 32:
            for i, led in enumerate(leds):
                rect(x0 + 0.05 + i * 0.055, 0.47, x0 + 0.085 + i * 0.055, 0.51, led)
        if size >= 48:
            for i in range(4):  # cooling slots
                rect(x0 + 0.04, 0.58 + i * 0.05, x0 + 0.26, 0.60 + i * 0.05, mix(body, (0, 0, 0), 0.35))

    cabinet(0.05, (150, 150, 150), (90, 100, 90), [(0, 200, 0), (200, 160, 0), (120, 120, 120), (120, 120, 120)])
    cabinet(0.63, (205, 215, 230), (40, 90, 150), [(0, 220, 80), (0, 220, 80), (0, 160, 255), (0, 160, 255)])
    # the arrow from the old drive to the new one
    yellow = (255, 200, 40)
    rect(0.38, 0.455, 0.49, 0.545, yellow)
    for y in range(round(0.34 * n), round(0.66 * n)):
        half = 0.16 - abs((y + 0.5) / n - 0.5)  # the head narrows towards its tip
        if half > 0:
            px[y][round(0.48 * n):round((0.48 + half * 0.8) * n)] = [yellow] * (
                round((0.48 + half * 0.8) * n) - round(0.48 * n))

    # average each step x step block; colours weighted by how much of the block they cover
    out = []
    for oy in range(size):
        row = []
        for ox in range(size):
            r = g = b = covered = 0
            for y in range(oy * step, oy * step + step):
                for c in px[y][ox * step:ox * step + step]:
                    if c is not None:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                row.append((round(r / covered), round(g / covered), round(b / covered),
                            round(255 * covered / (step * step))))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


if __name__ == "__main__":
    write_png("fold_plus.png", *fold_sign(True))
    write_png("fold_minus.png", *fold_sign(False))
    write_png("start.png", *start_picture())
    write_ico("paramorph.ico", [(size, png_bytes(size, size, icon_picture(size))) for size in (16, 32, 48, 256)])

#!/usr/bin/python3
"""Turns the wizard's SVG artwork into Windows resources at one scale.

    rasterize_artwork.py bitmap SVG WIDTH HEIGHT OUT.bmp [--disabled] [--opaque]
    rasterize_artwork.py icon SVG OUT.ico SIZE...

rsvg-convert draws the SVG; this script only re-encodes its PNG. Bitmaps are
32-bit BMPs with premultiplied alpha, ready for GdiAlphaBlend
(--opaque gives a 24-bit one for the backgrounds). --disabled gives the greyed
half of a button glyph. The icon holds one image per size: 32-bit
bitmaps with their mask, PNG from 256 pixels up (as Windows keeps them).
"""
import struct
import subprocess
import sys
import zlib


def render_png(svg, width, height):
    return subprocess.run(
        ["rsvg-convert", "--width", str(width), "--height", str(height), "--format", "png", svg],
        check=True, stdout=subprocess.PIPE).stdout


def decode_png(data):
    """RGBA rows of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unexpected PNG layout")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(line)
    return width, height, rows


def bitmap(svg, width, height, out, disabled, opaque):
    w, h, rows = decode_png(render_png(svg, width, height))
    bits = bytearray()
    for row in reversed(rows):  # bottom-up, as every loader takes it
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            if disabled:
                grey = (r * 30 + g * 59 + b * 11) // 100
                r = g = b = 128 + grey // 2
                a = a // 2
            if opaque:
                bits += bytes((b, g, r))
            else:
                bits += bytes((b * a // 255, g * a // 255, r * a // 255, a))
        if opaque:
            bits += b"\0" * ((4 - (w * 3) % 4) % 4)
    bpp = 24 if opaque else 32
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(bits), 3780, 3780, 0, 0)
    with open(out, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info)))
        f.write(info)
        f.write(bits)


def icon_bitmap(png):
    w, h, rows = decode_png(png)
    colour = b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3]))
                      for row in reversed(rows) for i in range(0, len(row), 4))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(w):
            if row[x * 4 + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def icon(svg, out, sizes):
    images = [render_png(svg, s, s) if s >= 256 else icon_bitmap(render_png(svg, s, s)) for s in sizes]
    offset = 6 + 16 * len(images)
    directory = b""
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(out, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(images))


def main(argv):
    if argv[1] == "bitmap":
        bitmap(argv[2], int(argv[3]), int(argv[4]), argv[5] if len(argv) > 5 else None,
               "--disabled" in argv[6:], "--opaque" in argv[6:])
    elif argv[1] == "icon":
        icon(argv[2], argv[3], [int(s) for s in argv[4:]])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/python3
"""Writes the two 500x300 page backgrounds: a very light grey gradient with a
faded optical disc in the top-left corner, in colour (page 1) and in grey
(pages 2 and 3).

Both files come from this one drawing so that they never drift apart; the
grey one only maps every colour through grey(). The disc's sheen is a conic
shading, which the SVG renderer in Qt cannot draw as a gradient, so it is
built from thin overlapping sectors here.

Run it from anywhere:  /usr/bin/python3 make_backgrounds.py
"""

import colorsys
import math
import os

WIDTH, HEIGHT = 500, 300

# The disc: an ellipse of 185x175 pixels (seen slightly tilted) in the corner.
CX, CY = 96.0, 90.0
RX, RY = 92.5, 87.5

# Radii as fractions of the disc's outer edge, in the proportions of a real disc.
R_HOLE = 0.125      # centre hole
R_STACK = 0.225     # moulded stacking ring on the clear hub
R_HUB = 0.33        # end of the clear hub, start of the mirror band
R_DATA = 0.37       # start of the recorded area with its sheen
R_RIM = 0.985       # the rim

SECTORS = 360       # 1 degree each
OVERLAP = 0.8       # degrees each sector reaches into the next, so no seam shows

# The light comes from the top left (angles in degrees, clockwise from +x, y down).
LIGHT = 225.0
# Two opposite fans of rainbow colours, across the light.
FANS = ((LIGHT + 90.0, 82.0), (LIGHT - 90.0, 82.0))  # (centre, width)

# How far the whole disc is washed out towards white (0 = full strength).
FADE_COLOUR = 0.32
FADE_GREY = 0.45    # black text runs over the grey disc on pages 2 and 3


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hexcolour(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c))) for c in rgb)


class Palette:
    """Turns the drawing's colours into the variant's colours."""

    def __init__(self, greyscale, fade):
        self.greyscale = greyscale
        self.fade = fade

    def disc(self, rgb):
        rgb = mix(rgb, (255, 255, 255), self.fade)
        return self.plain(rgb)

    def plain(self, rgb):
        if self.greyscale:
            y = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
            rgb = (y, y, y)
        return hexcolour(rgb)


def point(r, deg):
    a = math.radians(deg)
    return CX + RX * r * math.cos(a), CY + RY * r * math.sin(a)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def ellipse_path(cx, cy, rx, ry):
    return (f"M{fmt(cx - rx)},{fmt(cy)}A{fmt(rx)},{fmt(ry)} 0 1 1 {fmt(cx + rx)},{fmt(cy)}"
            f"A{fmt(rx)},{fmt(ry)} 0 1 1 {fmt(cx - rx)},{fmt(cy)}Z")


def ring_path(r_out, r_in, dx=0.0, dy=0.0, grow=0.0):
    """A closed annulus (even-odd), so whatever is beneath shows through the middle."""
    return (ellipse_path(CX + dx, CY + dy, RX * r_out + grow, RY * r_out + grow)
            + ellipse_path(CX + dx, CY + dy, RX * r_in, RY * r_in))


def sector_path(r_out, r_in, d0, d1):
    (ox0, oy0), (ox1, oy1) = point(r_out, d0), point(r_out, d1)
    (ix0, iy0), (ix1, iy1) = point(r_in, d0), point(r_in, d1)
    return (f"M{fmt(ox0)},{fmt(oy0)}A{fmt(RX * r_out)},{fmt(RY * r_out)} 0 0 1 {fmt(ox1)},{fmt(oy1)}"
            f"L{fmt(ix1)},{fmt(iy1)}A{fmt(RX * r_in)},{fmt(RY * r_in)} 0 0 0 {fmt(ix0)},{fmt(iy0)}Z")


def angular_distance(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def sheen(deg):
    """The disc's colour at an angle: brushed silver plus the two rainbow fans."""
    # Silver brightens twice a turn, where the disc faces the light and opposite it.
    lit = math.cos(math.radians(2.0 * angular_distance(deg, LIGHT)))
    silver = mix((176, 184, 194), (236, 240, 244), 0.5 + 0.5 * lit)
    colour = silver
    for centre, width in FANS:
        t = angular_distance(deg, centre) / width + 0.5
        if 0.0 < t < 1.0:
            strength = math.sin(math.pi * t) ** 1.5
            hue = (1.0 - t) * 0.78  # violet to red across the fan, as a grating spreads it
            rainbow = tuple(255 * c for c in colorsys.hsv_to_rgb(hue, 0.55, 1.0))
            colour = mix(colour, rainbow, 0.85 * strength)
    return colour


def drawing(pal, title):
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w(f"<!-- {title} -->")
    w("<!-- Written by make_backgrounds.py beside this file: edit that, not this. -->")
    w(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
      f'viewBox="0 0 {WIDTH} {HEIGHT}">')
    w("<defs>")
    w(f'<linearGradient id="page" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="{WIDTH}" y2="{HEIGHT}">')
    w(f'<stop offset="0" stop-color="{pal.plain((252, 252, 252))}"/>')
    w(f'<stop offset="1" stop-color="{pal.plain((226, 226, 226))}"/>')
    w("</linearGradient>")
    w('<radialGradient id="shadow" cx="0.5" cy="0.5" r="0.5">')
    w('<stop offset="0.86" stop-color="#000000" stop-opacity="0.10"/>')
    w('<stop offset="1" stop-color="#000000" stop-opacity="0"/>')
    w("</radialGradient>")
    # Light falling on the disc from the top left, fading before the far side.
    x0, y0 = point(1.0, LIGHT)
    x1, y1 = point(0.6, LIGHT + 180.0)
    w(f'<linearGradient id="light" gradientUnits="userSpaceOnUse" x1="{fmt(x0)}" y1="{fmt(y0)}" '
      f'x2="{fmt(x1)}" y2="{fmt(y1)}">')
    w('<stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>')
    w('<stop offset="1" stop-color="#ffffff" stop-opacity="0"/>')
    w("</linearGradient>")
    w("</defs>")

    w("<!-- the page: a very light grey gradient -->")
    w(f'<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#page)"/>')

    w("<!-- soft shadow of the disc, offset away from the light; light falls through the hole -->")
    w(f'<path d="{ring_path(1.0, R_HOLE, 3.0, 4.0, 4.0)}" fill="url(#shadow)" fill-rule="evenodd"/>')

    w("<!-- recorded area: conic sheen of brushed silver and two rainbow fans -->")
    w("<g>")
    step = 360.0 / SECTORS
    for i in range(SECTORS):
        d0 = LIGHT + i * step
        colour = pal.disc(sheen(d0 + step / 2.0))
        w(f'<path d="{sector_path(R_RIM, R_DATA, d0, d0 + step + OVERLAP)}" fill="{colour}"/>')
    w("</g>")

    w("<!-- light over the recorded area -->")
    w(f'<path d="{ring_path(R_RIM, R_DATA)}" fill="url(#light)" fill-rule="evenodd"/>')

    w("<!-- mirror band at the start of the recording -->")
    w(f'<path d="{ring_path(R_DATA, R_HUB)}" fill="{pal.disc((214, 220, 228))}" fill-rule="evenodd"/>')

    w("<!-- clear hub with its stacking ring, and the centre hole -->")
    w(f'<path d="{ring_path(R_HUB, R_HOLE)}" fill="{pal.disc((228, 233, 238))}" fill-opacity="0.75" fill-rule="evenodd"/>')
    stroke = pal.disc((170, 178, 188))
    for r, width in ((R_STACK, 1.0), (R_HUB, 0.8), (R_DATA, 0.6)):
        w(f'<ellipse cx="{fmt(CX)}" cy="{fmt(CY)}" rx="{fmt(RX * r)}" ry="{fmt(RY * r)}" '
          f'fill="none" stroke="{stroke}" stroke-width="{width}"/>')
    w(f'<ellipse cx="{fmt(CX)}" cy="{fmt(CY)}" rx="{fmt(RX * R_HOLE)}" ry="{fmt(RY * R_HOLE)}" '
      f'fill="none" stroke="{pal.disc((150, 158, 168))}" stroke-width="1.2"/>')

    w("<!-- rim -->")
    w(f'<path d="{ring_path(1.0, R_RIM)}" fill="{pal.disc((200, 207, 215))}" fill-rule="evenodd"/>')
    w(f'<ellipse cx="{fmt(CX)}" cy="{fmt(CY)}" rx="{fmt(RX - 0.5)}" ry="{fmt(RY - 0.5)}" '
      f'fill="none" stroke="{pal.disc((150, 158, 168))}" stroke-width="1"/>')
    w("</svg>")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    variants = (
        ("background_colour.svg", Palette(False, FADE_COLOUR),
         "Page background: very light grey gradient with a faded optical disc in colour in the top-left corner."),
        ("background_grey.svg", Palette(True, FADE_GREY),
         "Page background: very light grey gradient with a faded optical disc in grey in the top-left corner."),
    )
    for name, pal, title in variants:
        with open(os.path.join(here, name), "w", encoding="utf-8") as f:
            f.write(drawing(pal, title))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the SvgImages sources of every editor area.

The art is drawn here as SVG; words are turned into outlines by the
svg-text-outlines tool (build it with -DZENTO_BUILD_TOOLS=ON), so that the
images need no font at run time. Run from the repository root:

    Tools/svg-images/make-svg-images.py build/test/bin/svg-text-outlines

and commit the generated sources together with any change made here.
"""
import math
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/test/bin/svg-text-outlines")
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
CONDENSED = FONT_DIR + "DejaVuSansCondensed-Bold.ttf"

ORANGE = "#FF5B1A"


def words(text, box, cap, font=BOLD, align="centre", tracking=0, rotate=None):
    args = [TOOL, "font=" + font, "cap=%g" % cap, "text=" + text,
            "box=%g,%g,%g,%g" % box, "align=" + align, "tracking=%g" % tracking]
    if rotate:
        args.append("rotate=" + rotate)
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout.strip()


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h)
            + "".join(body) + "</svg>")


def star(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


# ---------------------------------------------------------------- padkit
def switch(track, knob, knob_x):
    return svg(33, 17, [
        '<rect x="0" y="1" width="33" height="15" rx="7" ry="7" fill="%s"/>' % track,
        '<circle cx="%g" cy="8.5" r="6" fill="%s"/>' % (knob_x, knob),
    ])


def disc_icon(symbol):
    return svg(30, 30, ['<circle cx="15" cy="15" r="15" fill="#555555"/>'] + symbol)


padkit = {
    "tick": switch("#555555", "#CCCCCC", 8.5),
    "tickOn": switch(ORANGE, "white", 24.5),
    "logo": lambda: svg(90, 11, ['<path fill="#AAAAAA" d="%s"/>' % words("ZENTO-8", (0, 0, 90, 11), 9, tracking=3.2)]),
    "hintIcon": disc_icon([
        '<path fill="white" d="M12.1 19.2 V18.4 C12.1 17.2 11.4 16.3 10.4 15.1 A5.9 5.9 0 1 1 19.6 15.1 C18.6 16.3 17.9 17.2 17.9 18.4 V19.2 Z"/>',
        '<rect x="12.1" y="20.4" width="5.8" height="1.6" rx="0.8" fill="white"/>',
        '<rect x="13" y="23" width="4" height="1.6" rx="0.8" fill="white"/>',
    ]),
    "questionIcon": disc_icon([
        '<path fill="none" stroke="white" stroke-width="2.8" stroke-linecap="round" d="M10.6 11.4 C10.6 6.2 19.4 6.2 19.4 11.4 C19.4 14.6 15 14.7 15 18"/>',
        '<circle cx="15" cy="22.6" r="1.8" fill="white"/>',
    ]),
    "warningIcon": svg(30, 30, [
        '<path fill="none" stroke="white" stroke-width="2.2" stroke-linejoin="round" d="M15 3.6 L27.9 26 H2.1 Z"/>',
        '<rect x="13.8" y="10.5" width="2.4" height="9" rx="1.2" fill="white"/>',
        '<circle cx="15" cy="22.4" r="1.4" fill="white"/>',
    ]),
    "infoIcon": disc_icon([
        '<circle cx="15" cy="8.6" r="1.9" fill="white"/>',
        '<path fill="white" d="M12 12.4 H16.6 V21.4 H18.4 V23.4 H11.6 V21.4 H13.4 V14.4 H12 Z"/>',
    ]),
}


# ---------------------------------------------------------------- headers
def header_left(title):
    return lambda: svg(137, 29, [
        '<path fill="black" d="M0 0 H114 Q117 0 119 2 L132 15 H137 V29 H0 Z"/>',
        '<path fill="none" stroke="%s" stroke-width="1" d="M0 28.5 H137"/>' % ORANGE,
        '<path fill="none" stroke="%s" stroke-width="1" d="M114 0.5 Q116.8 0.5 118.6 2.3 L131.3 15.5 H137"/>' % ORANGE,
        '<path fill="#CCCCCC" d="%s"/>' % words(title, (10, 1, 100, 27), 10, align="left", tracking=0.6),
    ])


def header_right():
    return svg(276, 29, [
        '<rect x="0" y="15" width="276" height="14" fill="black"/>',
        '<path fill="none" stroke="%s" stroke-width="1" d="M0 15.5 H276 M0 28.5 H276"/>' % ORANGE,
    ])


def stroke_image(w, h, colour, d, width=1.5):
    return svg(w, h, ['<path fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round" d="%s"/>'
                      % (colour, width, d)])


def magnifier(sign):
    return svg(13, 13, [
        '<circle cx="5.5" cy="5.5" r="4.6" fill="none" stroke="white" stroke-width="1.4"/>',
        '<path fill="none" stroke="white" stroke-width="2" stroke-linecap="round" d="M8.9 8.9 L11.9 11.9"/>',
        '<path fill="none" stroke="white" stroke-width="1.2" d="%s"/>' % sign,
    ])


ONE_SHOT = "M1 1.25 V6.75 M1 4 H20.25 M17 1 L20.25 4 L17 7"
LOOP = "M12 2.75 H6.25 A4.25 4.25 0 0 0 6.25 11.25 H15.75 A4.25 4.25 0 0 0 15.75 2.75 M9.6 0.95 L11.75 2.75 L9.6 4.55"

slot_detail = {
    "headerLeft": header_left("SLOT EDIT"),
    "headerRight": header_right(),
    "zoomIn": magnifier("M3 5.5 H8 M5.5 3 V8"),
    "zoomOut": magnifier("M3 5.5 H8"),
    "zoomReset": svg(13, 13, [
        '<path fill="none" stroke="white" stroke-width="1.5" d="M0.75 4.5 V0.75 H4.5 M8.5 0.75 H12.25 V4.5 M12.25 8.5 V12.25 H8.5 M4.5 12.25 H0.75 V8.5"/>',
        '<path fill="none" stroke="white" stroke-width="1.2" stroke-linecap="round" d="M3.5 9.5 L9.5 3.5"/>',
    ]),
    "arrow": svg(20, 10, ['<path fill="white" d="M0 5 L8 0 V10 Z M20 5 L12 0 V10 Z"/>']),
    "play": svg(16, 16, ['<path fill="white" d="M3 1 L15 8 L3 15 Z"/>']),
    "pause": svg(15, 15, ['<rect x="2" y="1" width="4" height="13" fill="white"/><rect x="9" y="1" width="4" height="13" fill="white"/>']),
    "oneShot": stroke_image(22, 8, "#AAAAAA", ONE_SHOT),
    "oneShotOn": stroke_image(22, 8, "white", ONE_SHOT),
    "loop": stroke_image(22, 14, "#AAAAAA", LOOP),
    "loopOn": stroke_image(22, 14, "white", LOOP),
    "hint": svg(16, 16, [
        '<circle cx="8" cy="8" r="7.25" fill="none" stroke="#AAAAAA" stroke-width="1.5"/>',
        '<path fill="none" stroke="#AAAAAA" stroke-width="1.6" stroke-linecap="round" d="M5.6 6.1 C5.6 3.3 10.4 3.3 10.4 6.1 C10.4 7.9 8 8 8 9.6"/>',
        '<circle cx="8" cy="12.1" r="1.05" fill="#AAAAAA"/>',
    ]),
}


# ---------------------------------------------------------------- slot
def slider_ticks():
    marks = []
    for i in range(9):
        n = i + 1
        colour = "#AAAAAA" if n in (1, 5, 9) else "#555555"
        height = 6 if n in (1, 3, 5, 7, 9) else 4
        marks.append('<rect x="%d" y="0" width="1" height="%d" fill="%s"/>' % (i * 8, height, colour))
    return svg(65, 6, marks)


slot = {
    "headerLeft": header_left("BANK EDIT"),
    "headerRight": header_right(),
    "oneShot": svg(18, 6, ['<path fill="white" d="M0 0 H1.5 V6 H0 Z M1.5 2.25 H13 V3.75 H1.5 Z M12.5 0 L18 3 L12.5 6 Z"/>']),
    "loop": svg(18, 12, [
        '<path fill="none" stroke="white" stroke-width="1.5" d="M10 2 H5 A4 4 0 0 0 5 10 H13 A4 4 0 0 0 13 2"/>',
        '<path fill="white" d="M9.5 0 L12.75 2 L9.5 4 Z"/>',
    ]),
    "slider_thumb": svg(13, 17, [
        '<defs><linearGradient id="body" x1="0" y1="0" x2="0" y2="1" gradientUnits="objectBoundingBox">'
        '<stop offset="0" stop-color="#606060"/><stop offset="1" stop-color="#0E0E0E"/></linearGradient>'
        '<linearGradient id="face" x1="0" y1="0" x2="0" y2="1" gradientUnits="objectBoundingBox">'
        '<stop offset="0" stop-color="#4A4A4A"/><stop offset="1" stop-color="#1C1C1C"/></linearGradient></defs>',
        '<rect x="0.5" y="1.5" width="12" height="15.5" rx="2.5" fill="black" fill-opacity="0.25"/>',
        '<rect x="1" y="1.5" width="11" height="15" rx="2.2" fill="black" fill-opacity="0.3"/>',
        '<rect x="1.5" y="0.5" width="10" height="15" rx="2" fill="url(#body)"/>',
        '<rect x="2.5" y="1.5" width="8" height="13" rx="1.4" fill="url(#face)"/>',
        '<rect x="6" y="3.5" width="1" height="9" fill="#0E0E0E"/>',
        '<rect x="7" y="3.5" width="1" height="9" fill="#606060" fill-opacity="0.6"/>',
    ]),
    "slider_track": svg(67, 4, ['<rect x="0" y="0" width="67" height="4" rx="2" ry="2" fill="#555555"/>']),
    "slider_tick": slider_ticks(),
}


# ---------------------------------------------------------------- bank
bank = {
    "headerLeft": header_left("BANKS"),
    "headerRight": header_right(),
    "favorite": svg(16, 15, ['<path fill="none" stroke="#555555" stroke-width="1.2" stroke-linejoin="round" d="%s"/>' % star(8, 8.1, 7.2, 2.9)]),
    "favoriteOn": svg(16, 15, ['<path fill="white" stroke="white" stroke-width="1.2" stroke-linejoin="round" d="%s"/>' % star(8, 8.1, 7.2, 2.9)]),
    "exportButton": lambda: svg(97, 24, [
        # USB stick: body, plug and its two contacts, then the word.
        '<rect x="11" y="8" width="12" height="8" rx="1.5" fill="white"/>',
        '<path fill="none" stroke="white" stroke-width="1" d="M23 9.5 H28.5 V14.5 H23"/>',
        '<rect x="25" y="11" width="2" height="1" fill="white"/><rect x="25" y="13" width="2" height="1" fill="white"/>',
        '<path fill="white" d="%s"/>' % words("EXPORT", (34, 0, 54, 24), 9, align="left", tracking=0.8),
    ]),
}


# ---------------------------------------------------------------- browse
def user_factory(user_selected):
    pill_x = 0 if user_selected else 74
    user_fill = "white"
    return lambda: svg(136, 24, [
        '<rect x="%d" y="4" width="62" height="16" rx="2" ry="2" fill="%s"/>' % (pill_x, ORANGE),
        '<path fill="%s" d="%s"/>' % (user_fill, words("USER", (0, 4, 62, 16), 8, font=CONDENSED, tracking=0.5)),
        '<path fill="white" d="%s"/>' % words("FACTORY", (74, 4, 62, 16), 8, font=CONDENSED, tracking=0.5),
    ])


def drawer_strip(text, chevron):
    return lambda: svg(9, 147, [
        '<path fill="none" stroke="#CCCCCC" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" d="%s"/>' % chevron,
        '<path fill="#CCCCCC" d="%s"/>' % words(text, (0, 14, 9, 133), 7, font=CONDENSED, align="right", tracking=0.9, rotate="ccw"),
    ])


browse = {
    "header": lambda: svg(112, 14, ['<path fill="#CCCCCC" d="%s"/>' % words("SAMPLE BROWSE", (0, 0, 112, 14), 8, font=CONDENSED, align="left", tracking=0.9)]),
    "user": user_factory(True),
    "factory": user_factory(False),
    "collectionHeader": lambda: svg(122, 14, ['<path fill="#CCCCCC" d="%s"/>' % words("BANK COLLECTION", (0, 0, 122, 14), 8, font=CONDENSED, align="left", tracking=0.9)]),
    "collectionOpen": drawer_strip("BANK COLLECTION", "M3 2 L6.5 5.5 L3 9"),
    "collectionClose": drawer_strip("CLOSE", "M6 2 L2.5 5.5 L6 9"),
}


AREAS = [
    # (folder, file stem, namespace, images)
    ("Source/padkit", "PadkitSvgImages", "padkit::SvgImages", padkit),
    ("Source/padkit/slot_detail", "SlotDetailSvgImages", "padkit::slot_detail::SvgImages", slot_detail),
    ("Source/padkit/slot", "SlotSvgImages", "padkit::slot::SvgImages", slot),
    ("Source/padkit/bank", "BankSvgImages", "padkit::bank::SvgImages", bank),
    ("Source/padkit/browse", "BrowseSvgImages", "padkit::browse::SvgImages", browse),
]

BANNER = "// Generated by Tools/svg-images/make-svg-images.py; edit the art there.\n"


def main():
    for folder, stem, namespace, images in AREAS:
        header = [BANNER, "#pragma once\n\n", "namespace %s\n{\n" % namespace]
        source = [BANNER, '#include "%s/%s.h"\n\n' % (folder[len("Source/"):], stem), "namespace %s\n{\n" % namespace]
        for name, art in images.items():
            text = art() if callable(art) else art
            header.append("extern const char %s[];\n" % name)
            source.append('const char %s[] = R"svg(%s)svg";\n\n' % (name, text))
        header.append("} // namespace %s\n" % namespace)
        source[-1] = source[-1].rstrip("\n") + "\n"
        source.append("} // namespace %s\n" % namespace)
        (ROOT / folder / (stem + ".h")).write_text("".join(header))
        (ROOT / folder / (stem + ".cpp")).write_text("".join(source))


if __name__ == "__main__":
    main()

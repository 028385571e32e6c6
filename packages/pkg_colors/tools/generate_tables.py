#!/usr/bin/env python3
"""Writes the rows of the six colour tables of pkg_colors (src/color/p_*.inc).

Run by hand after changing this file; the output is checked in, so the build
needs neither this script nor the X11 colour list it reads:

    python3 packages/pkg_colors/tools/generate_tables.py [--rgb-txt /etc/X11/rgb.txt]

The named colours take their codes from the X11 colour list (Debian package
x11-common). The RAL, guide and process codes other than the fixed rows below
are made up here, deterministically (no random state, only hashes of fixed
keys), so that every run writes the same files. Before writing, the script
checks what the tables promise: counts, names, sort order, fixed rows, codes
distinct across all six tables, and light-to-dark runs in the process tables.
"""

import argparse
import colorsys
import hashlib
import pathlib
import sys

OUT_DIR = pathlib.Path(__file__).resolve().parent.parent / "src" / "color"

# ---------------------------------------------------------------- named colours

NAMED = [
    'AliceBlue', 'AntiqueWhite', 'AntiqueWhite1', 'AntiqueWhite2', 'AntiqueWhite3', 'AntiqueWhite4',
    'aquamarine1', 'aquamarine2', 'aquamarine4', 'azure1', 'azure2', 'azure3', 'azure4', 'beige',
    'bisque1', 'bisque2', 'bisque3', 'bisque4', 'black', 'BlanchedAlmond', 'blue1', 'blue2', 'blue4',
    'BlueViolet', 'brown', 'brown1', 'brown2', 'brown3', 'brown4', 'burlywood', 'burlywood1',
    'burlywood2', 'burlywood3', 'burlywood4', 'CadetBlue', 'CadetBlue1', 'CadetBlue2', 'CadetBlue3',
    'CadetBlue4', 'chartreuse1', 'chartreuse2', 'chartreuse3', 'chartreuse4', 'chocolate', 'chocolate1',
    'chocolate2', 'chocolate3', 'coral', 'coral1', 'coral2', 'coral3', 'coral4', 'CornflowerBlue',
    'cornsilk1', 'cornsilk2', 'cornsilk3', 'cornsilk4', 'cyan1', 'cyan2', 'cyan3', 'cyan4',
    'DarkGoldenrod', 'DarkGoldenrod1', 'DarkGoldenrod2', 'DarkGoldenrod3', 'DarkGoldenrod4',
    'DarkGreen', 'DarkKhaki', 'DarkOliveGreen', 'DarkOliveGreen1', 'DarkOliveGreen2', 'DarkOliveGreen3',
    'DarkOliveGreen4', 'DarkOrange', 'DarkOrange1', 'DarkOrange2', 'DarkOrange3', 'DarkOrange4',
    'DarkOrchid', 'DarkOrchid1', 'DarkOrchid2', 'DarkOrchid3', 'DarkOrchid4', 'DarkSalmon',
    'DarkSeaGreen', 'DarkSeaGreen1', 'DarkSeaGreen2', 'DarkSeaGreen3', 'DarkSeaGreen4', 'DarkSlateBlue',
    'DarkSlateGray', 'DarkSlateGray1', 'DarkSlateGray2', 'DarkSlateGray3', 'DarkSlateGray4',
    'DarkTurquoise', 'DarkViolet', 'DeepPink1', 'DeepPink2', 'DeepPink3', 'DeepPink4', 'DeepSkyBlue1',
    'DeepSkyBlue2', 'DeepSkyBlue3', 'DeepSkyBlue4', 'DimGray', 'DodgerBlue1', 'DodgerBlue2',
    'DodgerBlue3', 'DodgerBlue4', 'firebrick', 'firebrick1', 'firebrick2', 'firebrick3', 'firebrick4',
    'FloralWhite', 'ForestGreen', 'gainsboro', 'GhostWhite', 'gold1', 'gold2', 'gold3', 'gold4',
    'goldenrod', 'goldenrod1', 'goldenrod2', 'goldenrod3', 'goldenrod4', 'gray', 'gray1', 'gray10',
    'gray11', 'gray12', 'gray13', 'gray14', 'gray15', 'gray16', 'gray17', 'gray18', 'gray19', 'gray2',
    'gray20', 'gray21', 'gray22', 'gray23', 'gray24', 'gray25', 'gray26', 'gray27', 'gray28', 'gray29',
    'gray3', 'gray30', 'gray31', 'gray32', 'gray33', 'gray34', 'gray35', 'gray36', 'gray37', 'gray38',
    'gray39', 'gray4', 'gray40', 'gray42', 'gray43', 'gray44', 'gray45', 'gray46', 'gray47', 'gray48',
    'gray49', 'gray5', 'gray50', 'gray51', 'gray52', 'gray53', 'gray54', 'gray55', 'gray56', 'gray57',
    'gray58', 'gray59', 'gray6', 'gray60', 'gray61', 'gray62', 'gray63', 'gray64', 'gray65', 'gray66',
    'gray67', 'gray68', 'gray69', 'gray7', 'gray70', 'gray71', 'gray72', 'gray73', 'gray74', 'gray75',
    'gray76', 'gray77', 'gray78', 'gray79', 'gray8', 'gray80', 'gray81', 'gray82', 'gray83', 'gray84',
    'gray85', 'gray86', 'gray87', 'gray88', 'gray89', 'gray9', 'gray90', 'gray91', 'gray92', 'gray93',
    'gray94', 'gray95', 'gray97', 'gray98', 'gray99', 'green1', 'green2', 'green3', 'green4',
    'GreenYellow', 'honeydew1', 'honeydew2', 'honeydew3', 'honeydew4', 'HotPink', 'HotPink1',
    'HotPink2', 'HotPink3', 'HotPink4', 'IndianRed', 'IndianRed1', 'IndianRed2', 'IndianRed3',
    'IndianRed4', 'ivory1', 'ivory2', 'ivory3', 'ivory4', 'khaki', 'khaki1', 'khaki2', 'khaki3',
    'khaki4', 'lavender', 'LavenderBlush1', 'LavenderBlush2', 'LavenderBlush3', 'LavenderBlush4',
    'LawnGreen', 'LemonChiffon1', 'LemonChiffon2', 'LemonChiffon3', 'LemonChiffon4', 'light',
    'LightBlue', 'LightBlue1', 'LightBlue2', 'LightBlue3', 'LightBlue4', 'LightCoral', 'LightCyan1',
    'LightCyan2', 'LightCyan3', 'LightCyan4', 'LightGoldenrod1', 'LightGoldenrod2', 'LightGoldenrod3',
    'LightGoldenrod4', 'LightGoldenrodYellow', 'LightGray', 'LightPink', 'LightPink1', 'LightPink2',
    'LightPink3', 'LightPink4', 'LightSalmon1', 'LightSalmon2', 'LightSalmon3', 'LightSalmon4',
    'LightSeaGreen', 'LightSkyBlue', 'LightSkyBlue1', 'LightSkyBlue2', 'LightSkyBlue3', 'LightSkyBlue4',
    'LightSlateBlue', 'LightSlateGray', 'LightSteelBlue', 'LightSteelBlue1', 'LightSteelBlue2',
    'LightSteelBlue3', 'LightSteelBlue4', 'LightYellow1', 'LightYellow2', 'LightYellow3',
    'LightYellow4', 'LimeGreen', 'linen', 'magenta', 'magenta2', 'magenta3', 'magenta4', 'maroon',
    'maroon1', 'maroon2', 'maroon3', 'maroon4', 'MediumAquamarine', 'MediumBlue', 'MediumOrchid',
    'MediumOrchid1', 'MediumOrchid2', 'MediumOrchid3', 'MediumOrchid4', 'MediumPurple', 'MediumPurple1',
    'MediumPurple2', 'MediumPurple3', 'MediumPurple4', 'MediumSeaGreen', 'MediumSlateBlue',
    'MediumSpringGreen', 'MediumTurquoise', 'MediumVioletRed', 'MidnightBlue', 'MintCream',
    'MistyRose1', 'MistyRose2', 'MistyRose3', 'MistyRose4', 'moccasin', 'NavajoWhite1', 'NavajoWhite2',
    'NavajoWhite3', 'NavajoWhite4', 'NavyBlue', 'OldLace', 'OliveDrab', 'OliveDrab1', 'OliveDrab2',
    'OliveDrab4', 'orange1', 'orange2', 'orange3', 'orange4', 'OrangeRed1', 'OrangeRed2', 'OrangeRed3',
    'OrangeRed4', 'orchid', 'orchid1', 'orchid2', 'orchid3', 'orchid4', 'PaleGoldenrod', 'PaleGreen',
    'PaleGreen1', 'PaleGreen2', 'PaleGreen3', 'PaleGreen4', 'PaleTurquoise', 'PaleTurquoise1',
    'PaleTurquoise2', 'PaleTurquoise3', 'PaleTurquoise4', 'PaleVioletRed', 'PaleVioletRed1',
    'PaleVioletRed2', 'PaleVioletRed3', 'PaleVioletRed4', 'PapayaWhip', 'PeachPuff1', 'PeachPuff2',
    'PeachPuff3', 'PeachPuff4', 'pink', 'pink1', 'pink2', 'pink3', 'pink4', 'plum', 'plum1', 'plum2',
    'plum3', 'plum4', 'PowderBlue', 'purple', 'purple1', 'purple2', 'purple3', 'purple4', 'red1',
    'red2', 'red3', 'red4', 'RosyBrown', 'RosyBrown1', 'RosyBrown2', 'RosyBrown3', 'RosyBrown4',
    'RoyalBlue', 'RoyalBlue1', 'RoyalBlue2', 'RoyalBlue3', 'RoyalBlue4', 'SaddleBrown', 'salmon',
    'salmon1', 'salmon2', 'salmon3', 'salmon4', 'SandyBrown', 'SeaGreen1', 'SeaGreen2', 'SeaGreen3',
    'SeaGreen4', 'seashell1', 'seashell2', 'seashell3', 'seashell4', 'sienna', 'sienna1', 'sienna2',
    'sienna3', 'sienna4', 'SkyBlue', 'SkyBlue1', 'SkyBlue2', 'SkyBlue3', 'SkyBlue4', 'SlateBlue',
    'SlateBlue1', 'SlateBlue2', 'SlateBlue3', 'SlateBlue4', 'SlateGray', 'SlateGray1', 'SlateGray2',
    'SlateGray3', 'SlateGray4', 'snow1', 'snow2', 'snow3', 'snow4', 'SpringGreen1', 'SpringGreen2',
    'SpringGreen3', 'SpringGreen4', 'SteelBlue', 'SteelBlue1', 'SteelBlue2', 'SteelBlue3', 'SteelBlue4',
    'tan', 'tan1', 'tan2', 'tan3', 'tan4', 'thistle', 'thistle1', 'thistle2', 'thistle3', 'thistle4',
    'tomato1', 'tomato2', 'tomato3', 'tomato4', 'turquoise', 'turquoise1', 'turquoise2', 'turquoise3',
    'turquoise4', 'violet', 'VioletRed', 'VioletRed1', 'VioletRed2', 'VioletRed3', 'VioletRed4',
    'wheat', 'wheat1', 'wheat2', 'wheat3', 'wheat4', 'white', 'WhiteSmoke', 'yellow1', 'yellow2',
    'yellow3', 'yellow4', 'YellowGreen',
]

# X11 gives these codes to other names too; here each code has one name.
NAMED_OWN_CODES = {"gold1": "FFD702", "gray30": "4D4D4E", "light": "EEDD82"}

# ------------------------------------------------------------------ RAL colours

RAL_NUMBERS = (
    [1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
     1020, 1021, 1023, 1024, 1026, 1027, 1028, 1032, 1033, 1034, 1035, 1036, 1037]
    + [2000, 2001, 2002, 2003, 2004, 2005, 2007, 2008, 2009, 2010, 2011, 2012, 2013]
    + [3000, 3001, 3002, 3003, 3004, 3005, 3007, 3009, 3011, 3012, 3013, 3014, 3015, 3016, 3017, 3018, 3020,
       3022, 3024, 3026, 3027, 3028, 3031, 3032, 3033]
    + list(range(4001, 4013))
    + [5000, 5001, 5002, 5003, 5004, 5005, 5007, 5008, 5009, 5010, 5011, 5012, 5013, 5014, 5015, 5017, 5018,
       5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026]
    + [6000, 6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009, 6010, 6011, 6012, 6013, 6014, 6015, 6016,
       6017, 6018, 6019, 6020, 6021, 6022, 6024, 6025, 6026, 6027, 6028, 6029, 6032, 6033, 6034, 6035, 6036,
       6037, 6038]
    + [7000, 7001, 7002, 7003, 7004, 7005, 7006, 7008, 7009, 7010, 7011, 7012, 7013, 7015, 7016, 7021, 7022,
       7023, 7024, 7026, 7030, 7031, 7032, 7033, 7034, 7035, 7036, 7037, 7038, 7039, 7040, 7042, 7043, 7044,
       7045, 7046, 7047, 7048]
    + [8000, 8001, 8002, 8003, 8004, 8007, 8008, 8011, 8012, 8014, 8015, 8016, 8017, 8019, 8022, 8023, 8024,
       8025, 8028, 8029]
    + [9001, 9002, 9003, 9004, 9005, 9006, 9007, 9010, 9011, 9016, 9017, 9018, 9022, 9023]
)

RAL_FIXED = {
    1000: "BEBD7F", 2000: "ED760E", 3000: "AF2B1E", 3020: "CC0605", 4001: "6D3F5B", 5000: "354D73",
    6000: "316650", 7000: "78858B", 7035: "CBD0CC", 8000: "826C34", 9001: "FDF4E3", 9005: "0A0A0B",
    9010: "FFFFFE", 9016: "F6F6F6", 9023: "828283",
}

# Per thousand: hue range (degrees), saturation range, lightness range.
RAL_FAMILIES = {
    1: ((38, 56), (0.35, 0.9), (0.45, 0.75)),
    2: ((14, 30), (0.7, 0.95), (0.45, 0.6)),
    3: ((352, 372), (0.45, 0.85), (0.25, 0.5)),
    4: ((290, 330), (0.2, 0.5), (0.3, 0.6)),
    5: ((198, 228), (0.3, 0.8), (0.2, 0.55)),
    6: ((85, 165), (0.2, 0.6), (0.2, 0.55)),
    7: ((170, 230), (0.02, 0.12), (0.22, 0.78)),
    8: ((12, 36), (0.25, 0.55), (0.12, 0.4)),
    9: ((30, 60), (0.0, 0.08), (0.08, 0.95)),
}

# --------------------------------------------------------------- guide colours


def _guide_numbers():
    spans = [
        (100, 587, 1), (600, 732, 1), (1205, 1265, 10), (1345, 1405, 10), (1485, 1505, 10), (1525, 1685, 10),
        1765, 1767, 1775, 1777, 1785, (1787, 1788, 1), 1795, 1797, 1805, 1807, 1815, 1817, (1895, 1955, 10),
        (2001, 2479, 1), (2562, 2563, 1), 2567, (2572, 2573, 1), 2577, (2582, 2583, 1), 2587, (2592, 2593, 1),
        2597, (2602, 2603, 1), 2607, (2612, 2613, 1), 2617, (2622, 2623, 1), 2627, (2635, 2665, 10), 2685,
        2695, (2705, 2708, 1), (2715, 2718, 1), (2725, 2728, 1), (2735, 2736, 1), 2738, (2745, 2748, 1),
        (2755, 2758, 1), (2765, 2768, 1), (2905, 3035, 10), (3105, 3165, 10), 3242, 3245, 3248, 3252, 3255,
        3258, 3262, 3265, 3268, 3272, 3275, 3278, 3282, 3285, 3288, 3292, 3295, 3298, 3302, 3305, 3308,
        (3375, 3435, 10), (3500, 3501, 1), (3506, 3508, 1), (3514, 3517, 1), (3519, 3520, 1), (3522, 3524, 1),
        (3526, 3527, 1), 3529, (3533, 3539, 1), (3541, 3547, 1), 3551, 3553, (3555, 3561, 1), 3564, 3566,
        3568, 3570, 3572, (3574, 3575, 1), 3577, (3581, 3584, 1), 3588, (3590, 3591, 1), 3593,
        (3595, 3597, 1), 3599, (3935, 3995, 10), (4001, 4294, 1), (4485, 4545, 10), (4625, 4755, 10),
        (4975, 5035, 10), (5115, 5315, 10), (5395, 5455, 10), 5463, 5467, 5473, 5477, 5483, 5487, 5493, 5497,
        5503, 5507, 5513, 5517, 5523, 5527, (5535, 5665, 10), 5743, 5747, 5753, 5757, 5763, 5767, 5773, 5777,
        5783, 5787, 5793, 5797, 5803, 5807, (5815, 5875, 10), (7401, 7771, 1),
    ]
    numbers = []
    for span in spans:
        if isinstance(span, int):
            numbers.append(span)
        else:
            first, last, step = span
            numbers.extend(range(first, last + 1, step))
    return numbers


GUIDE_NUMBERS = _guide_numbers()

# The named guide colours without their " C" / " U", in sorted order, with the
# coated colour as hue (degrees), saturation and lightness.
GUIDE_NAMED = {
    "Black 2": (60, 0.2, 0.2), "Black 3": (150, 0.15, 0.17), "Black 4": (25, 0.25, 0.16),
    "Black 5": (330, 0.2, 0.18), "Black 6": (210, 0.4, 0.1), "Black 7": (30, 0.06, 0.22),
    "Black": (30, 0.1, 0.12), "Blue 072": (235, 0.9, 0.35), "Bright Red": (8, 0.95, 0.52),
    **{f"Cool Gray {k}": (215, 0.05, 0.88 - (k - 1) * 0.052) for k in range(1, 12)},
    "Dark Blue": (225, 0.9, 0.25), "Green": (160, 1.0, 0.33), "Medium Purple": (265, 0.55, 0.35),
    "Orange 021": (24, 1.0, 0.5), "Pink": (315, 0.7, 0.6), "Process Blue": (200, 1.0, 0.4),
    "Purple": (295, 0.6, 0.5), "Red 032": (355, 0.9, 0.58), "Reflex Blue": (232, 0.95, 0.3),
    "Rhodamine Red": (320, 0.85, 0.55), "Rubine Red": (335, 0.95, 0.45), "Violet": (270, 0.75, 0.4),
    **{f"Warm Gray {k}": (35, 0.08, 0.85 - (k - 1) * 0.05) for k in range(1, 12)},
    "Warm Red": (6, 0.9, 0.58), "Yellow 012": (52, 1.0, 0.5), "Yellow": (54, 1.0, 0.5),
}

# The guides' data lists these first; the tables sort them away.
GUIDE_DATA_FIRST = ["Yellow 012", "Bright Red", "Pink", "Medium Purple", "Dark Blue"]

GUIDE_FIXED = {
    ("C", "Yellow 012"): "FFD700", ("C", 100): "F6EB61", ("C", "Black 7"): "3D3935",
    ("U", "Yellow 012"): "FFE000", ("U", 100): "FEF380", ("U", "Cool Gray 1"): "DAD9D6",
}

# ------------------------------------------------------------- process colours

PAGES = 179
POSITIONS = 16

# (stock, page, position) -> code
PROCESS_FIXED = {
    ("U", 1, 1): "FCFAF1", ("U", 1, 8): "FFEA2E", ("U", 1, 9): "F9F6E5", ("U", 1, 11): "F3EAB3",
    ("U", 11, 1): "E4CEA1", ("U", 100, 9): "D0CEDC", ("U", 100, 10): "B1ACC3", ("U", 179, 16): "544F4B",
    ("C", 1, 1): "F8F7F2", ("C", 1, 8): "FFE700", ("C", 1, 9): "F6F4EA", ("C", 1, 11): "F2ECC3",
    ("C", 11, 1): "E5D2A7", ("C", 100, 9): "D4D4E2", ("C", 100, 10): "B7B7CF", ("C", 179, 16): "2D2A29",
    # The one step that runs the other way: position 11 is a shade lighter than 10.
    ("C", 1, 10): "EEE7BC",
}
LIGHTER_STEPS = {("C", 1, 11)}

# ---------------------------------------------------------------------- helpers


def unit(*key):
    """A fixed number in [0, 1) for a key."""
    digest = hashlib.sha256(repr(key).encode()).digest()
    return int.from_bytes(digest[:8], "big") / 2.0**64


def between(lo_hi, *key):
    lo, hi = lo_hi
    return lo + (hi - lo) * unit(*key)


def from_hsl(hue, saturation, lightness):
    r, g, b = colorsys.hls_to_rgb((hue % 360) / 360, min(max(lightness, 0), 1), min(max(saturation, 0), 1))
    return tuple(round(v * 255) for v in (r, g, b))


def to_hsl(rgb):
    h, l, s = colorsys.rgb_to_hls(*(v / 255 for v in rgb))
    return h * 360, s, l


def parse(code):
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))


def fmt(rgb):
    return "%02X%02X%02X" % rgb


def luminance(rgb):
    r, g, b = rgb
    return r * 0.299 + g * 0.587 + b * 0.114  # the order the C++ check uses


def mix(a, b, t):
    """a moved t of the way to b."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Codes:
    """Every code handed out so far: no code may stand in two entries."""

    # Nudges tried, in this order, when a code is taken.
    NUDGES = sorted(
        ((dr, dg, db) for dr in range(-3, 4) for dg in range(-3, 4) for db in range(-3, 4)),
        key=lambda d: (abs(d[0]) + abs(d[1]) + abs(d[2]), d),
    )

    def __init__(self):
        self.used = set()

    def fixed(self, code):
        if code in self.used:
            sys.exit(f"fixed code {code} stands twice")
        self.used.add(code)
        return code

    def free(self, rgb, fits=lambda rgb: True):
        for dr, dg, db in self.NUDGES:
            c = (rgb[0] + dr, rgb[1] + dg, rgb[2] + db)
            if all(0 <= v <= 255 for v in c) and fmt(c) not in self.used and fits(c):
                self.used.add(fmt(c))
                return fmt(c)
        sys.exit(f"no free code near {fmt(rgb)}")


# ----------------------------------------------------------------------- tables


def named_rows(rgb_txt, codes):
    x11 = {}
    for line in pathlib.Path(rgb_txt).read_text().splitlines():
        parts = line.split(None, 3)
        if len(parts) == 4 and not line.startswith("!"):
            x11.setdefault(parts[3].strip(), "%02X%02X%02X" % tuple(int(v) for v in parts[:3]))
    rows = []
    for name in NAMED:
        code = NAMED_OWN_CODES.get(name) or x11.get(name)
        if code is None:
            sys.exit(f"{name} is not in {rgb_txt}")
        rows.append((codes.fixed(code), name, name))
    return rows


def ral_rows(codes):
    rows = []
    for n in RAL_NUMBERS:
        if n in RAL_FIXED:
            code = RAL_FIXED[n]
        else:
            hues, sats, lights = RAL_FAMILIES[n // 1000]
            code = codes.free(from_hsl(between(hues, "ral", n, "h"), between(sats, "ral", n, "s"),
                                       between(lights, "ral", n, "l")))
        rows.append((code, f"RAL {n}", f"RAL {n}"))
    return rows


def guide_hsl(key):
    """The coated colour of a numbered or named guide entry."""
    if isinstance(key, str):
        return GUIDE_NAMED[key]
    if key < 1000:
        # Families of seven, light to dark, the hue turning from one to the next.
        family, step = divmod(key - 100, 7)
        return ((50 + family * 47.5) % 360, between((0.55, 0.95), "guide", key, "s"), 0.82 - step * 0.075)
    return (360 * unit("guide", key, "h"), between((0.25, 0.9), "guide", key, "s"),
            between((0.22, 0.8), "guide", key, "l"))


def guide_names(key, stock):
    if not isinstance(key, str):
        full = f"{key:04d} {stock}"
        return full, f"{key} {stock}"
    words = key.split()
    if stock == "U" and key.startswith(("Cool Gray", "Warm Gray")) and int(words[-1]) < 10:
        return f"{' '.join(words[:-1])} {int(words[-1]):02d} U", f"{key} U"
    return f"{key} {stock}", f"{key} {stock}"


def guide_keys():
    """The guides' data order: five named colours, the numbers, the other named ones."""
    rest = [k for k in GUIDE_NAMED if k not in GUIDE_DATA_FIRST]
    return GUIDE_DATA_FIRST + GUIDE_NUMBERS + rest


def guide_rows(stock, codes):
    rows = []
    for key in guide_keys():
        fixed = GUIDE_FIXED.get((stock, key))
        if fixed:
            code = fixed
        else:
            hue, sat, light = guide_hsl(key)
            if stock == "U":  # uncoated paper: duller and lighter
                sat, light = sat * 0.8, light + (1 - light) * 0.15
            code = codes.free(from_hsl(hue, sat, light))
        rows.append((code,) + guide_names(key, stock))
    return rows


def page_hue(page):
    return (55 - 1.667 * (page - 1)) % 360


def run_ends(stock, page, run):
    """(light end, dark end) of one run of eight on a page."""
    if page <= 160:
        hue = page_hue(page) - 0.8 * run
        sat = between((0.55, 0.9), "process", page, run, "s")
    else:  # the last pages: near-neutral warm and cool greys
        hue = 30 + (page - 161) * 17 + 40 * run
        sat = between((0.04, 0.16), "process", page, run, "s")
    light = between((0.25, 0.45), "process", page, run, "l")
    # Every sixth page pairs a pale first run with a second that starts dark,
    # so there position 9 is darker than position 8.
    mid_start = page % 6 == 3
    if mid_start and run == 0:
        light = 0.72
    dark = from_hsl(hue, sat, light)
    if stock == "U":
        h, s, l = to_hsl(dark)
        dark = from_hsl(h, s * 0.75, l + (1 - l) * 0.18)
    paper = (255, 255, 255) if stock == "C" else (252, 251, 247)
    return mix(dark, paper, 0.25 if (mid_start and run == 1) else 0.9), dark


def run_anchors(stock, page, run):
    """Fixed colours of the run by index 0..7; the ends filled in where not fixed."""
    anchors = {}
    for k in range(8):
        code = PROCESS_FIXED.get((stock, page, run * 8 + k + 1))
        if code:
            anchors[k] = parse(code)
    light, dark = run_ends(stock, page, run)
    anchors.setdefault(0, light)
    anchors.setdefault(7, dark)
    return anchors


def process_rows(stock, codes):
    rows = []
    for page in range(1, PAGES + 1):
        for run in (0, 1):
            anchors = run_anchors(stock, page, run)
            keys = sorted(anchors)
            colours = []
            for k in range(8):
                if k in anchors:
                    colours.append(anchors[k])
                    continue
                lo = max(a for a in keys if a < k)
                hi = min(a for a in keys if a > k)
                colours.append(mix(anchors[lo], anchors[hi], (k - lo) / (hi - lo)))
            for k in range(8):
                position = run * 8 + k + 1
                code = PROCESS_FIXED.get((stock, page, position))
                if code is None:
                    above = luminance(colours[k - 1]) if k > 0 else 256
                    below = luminance(colours[k + 1]) if k < 7 else -1
                    code = codes.free(colours[k], lambda c: above > luminance(c) > below)
                    colours[k] = parse(code)
                full = f"P {page:03d}-{position:02d} {stock}"
                rows.append((code, full, f"P {page}-{position} {stock}"))
    return rows


# ------------------------------------------------------------------- checking


def check_table(rows, count):
    if len(rows) != count:
        sys.exit(f"{len(rows)} rows, {count} expected")
    for what, column in (("full name", 1), ("lookup name", 2)):
        values = [r[column].lower() if column == 1 else r[column] for r in rows]
        if len(set(values)) != len(values):
            sys.exit(f"a {what} stands twice")
    fulls = {r[1] for r in rows}
    for code, full, name in rows:
        if len(code) != 6 or code != code.upper() or any(c not in "0123456789ABCDEF" for c in code):
            sys.exit(f"bad code {code!r} of {full}")
        if name != full and name in fulls:
            sys.exit(f"lookup name {name} is another entry's full name")


def check_runs(stock, rows):
    darker_starts = 0
    for page in range(PAGES):
        page_rows = rows[page * POSITIONS:(page + 1) * POSITIONS]
        lum = [luminance(parse(r[0])) for r in page_rows]
        for q in range(1, POSITIONS):
            if q == 8:
                darker_starts += lum[8] < lum[7]
                continue
            lighter = (stock, page + 1, q + 1) in LIGHTER_STEPS
            if (lum[q] > lum[q - 1]) != lighter or lum[q] == lum[q - 1]:
                sys.exit(f"{page_rows[q][1]} breaks its light-to-dark run")
    if not 0 < darker_starts < PAGES // 2:
        sys.exit(f"{darker_starts} pages start their second run darker")


# ------------------------------------------------------------------- writing

TABLES = [
    # file, rows key, entries
    ("p_named", "named", 501),
    ("p_ral", "ral", 213),
    ("p_guide_coated", "guide C", 2140),
    ("p_guide_uncoated", "guide U", 2140),
    ("p_cmyk_coated", "process C", 2864),
    ("p_cmyk_uncoated", "process U", 2864),
]


def rows_source(rows):
    lines = ["// Written by packages/pkg_colors/tools/generate_tables.py: change the generator, not this file."]
    for code, full, name in rows:
        third = "" if name == full else f', u"{name}"'
        lines.append(f'{{u"{code}", u"{full}"{third}}},')
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rgb-txt", default="/etc/X11/rgb.txt", help="the X11 colour list")
    parser.add_argument("--check", action="store_true", help="compare with the checked-in files, write nothing")
    args = parser.parse_args()

    codes = Codes()
    # Fixed codes first, so nothing made up takes one of them.
    tables = {"named": named_rows(args.rgb_txt, codes)}
    for code in list(RAL_FIXED.values()) + list(GUIDE_FIXED.values()) + list(PROCESS_FIXED.values()):
        codes.fixed(code)
    tables["ral"] = ral_rows(codes)
    tables["guide C"] = guide_rows("C", codes)
    tables["guide U"] = guide_rows("U", codes)
    tables["process C"] = process_rows("C", codes)
    tables["process U"] = process_rows("U", codes)

    all_codes = [r[0] for rows in tables.values() for r in rows]
    if len(set(all_codes)) != len(all_codes):
        sys.exit("a code stands in two entries")
    names = [r[2] for rows in tables.values() for r in rows]
    if len(set(names)) != len(names):
        sys.exit("a lookup name stands in two tables")
    for _, key, count in TABLES:
        check_table(tables[key], count)
    for stock in "CU":
        check_runs(stock, tables[f"process {stock}"])

    stale = []
    for file, key, _ in TABLES:
        path = OUT_DIR / f"{file}.inc"
        text = rows_source(tables[key])
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the kit's loading animation (falling blocks that fill a well and
clear) and writes it as an animated GIF. Standard library only.

    python3 scripts/make_tetris_loading_gif.py \
        packages/pkg_widgets/assets/animations/tetris-loading-636b2b0944.gif
"""
import struct
import sys

SIZE = 200          # square frame; the motif keeps to the middle so a crop of
COLS, ROWS = 6, 4   # 0.87 x 0.61 of the frame loses only empty margin
CELL = 20
LEFT = (SIZE - COLS * CELL) // 2
TOP = (SIZE - ROWS * CELL) // 2
DELAY_CS = 8        # hundredths of a second per frame

PALETTE = [(0, 0, 0), (0x19, 0x87, 0x54), (0xED, 0x2E, 0x1C), (0x21, 0x96, 0xF3), (0xFF, 0xC1, 0x07)]

# (cells relative to the piece origin, column of the origin, colour index).
# Together they fill the 6 x 4 well exactly.
PIECES = [
    ([(0, 0), (1, 0), (0, 1), (1, 1)], 0, 1),  # O bottom left
    ([(0, 0), (1, 0), (0, 1), (1, 1)], 2, 2),  # O
    ([(0, 0), (1, 0), (0, 1), (1, 1)], 4, 3),  # O bottom right
    ([(0, 0), (1, 0), (2, 0), (0, 1)], 0, 4),  # L
    ([(1, 1), (2, 1), (3, 1), (3, 0)], 0, 2),  # J, lands beside the L
    ([(0, 0), (1, 0), (0, 1), (1, 1)], 4, 1),  # O top right
]


def drop_frames():
    """Yields the settled cells and the falling piece's cells, frame by frame."""
    heights = [0] * COLS            # filled rows per column, from the bottom
    settled = {}
    for cells, col, colour in PIECES:
        width = max(dx for dx, _ in cells) + 1
        # lowest resting offset: piece row 0 is its bottom line
        rest = max(heights[col + dx] - dy for dx, dy in cells)
        for fall in range(ROWS + 1, rest - 1, -1):
            moving = {(col + dx, fall + dy): colour for dx, dy in cells}
            yield dict(settled), moving
        for dx, dy in cells:
            settled[(col + dx, rest + dy)] = colour
            heights[col + dx] = max(heights[col + dx], rest + dy + 1)
        del width
    for _ in range(4):
        yield dict(settled), {}
    # the full well flashes, then clears row by row from the top
    for blink in range(2):
        yield {}, {}
        yield dict(settled), {}
    for row in range(ROWS - 1, -1, -1):
        settled = {k: v for k, v in settled.items() if k[1] < row}
        yield dict(settled), {}
    yield {}, {}


def render(cells):
    pixels = bytearray(SIZE * SIZE)  # index 0 is transparent
    for (c, r), colour in cells.items():
        if not (0 <= c < COLS and 0 <= r < ROWS):
            continue
        x0 = LEFT + c * CELL + 1
        y0 = TOP + (ROWS - 1 - r) * CELL + 1
        for y in range(y0, y0 + CELL - 2):
            row = y * SIZE
            for x in range(x0, x0 + CELL - 2):
                pixels[row + x] = colour
    return bytes(pixels)


def lzw(pixels, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bitbuf, bitcount = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bitbuf, bitcount
        bitbuf |= code << bitcount
        bitcount += size
        while bitcount >= 8:
            out.append(bitbuf & 0xFF)
            bitbuf >>= 8
            bitcount -= 8

    table = {bytes([i]): i for i in range(clear)}
    next_code, size = end + 1, min_code_size + 1
    emit(clear, size)
    prefix = b""
    for p in pixels:
        candidate = prefix + bytes([p])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {bytes([i]): i for i in range(clear)}
            next_code, size = end + 1, min_code_size + 1
        prefix = bytes([p])
    if prefix:
        emit(table[prefix], size)
    emit(end, size)
    if bitcount:
        out.append(bitbuf & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\x00"


def main(path):
    colours = PALETTE + [(0, 0, 0)] * (8 - len(PALETTE))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF0 | 2, 0, 0)  # global table of 8
    for rgb in colours:
        data += bytes(rgb)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"   # loop forever
    for settled, moving in drop_frames():
        cells = dict(settled)
        cells.update(moving)
        # dispose to background so transparent pixels do not keep old blocks
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, DELAY_CS, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        data += bytes([3]) + lzw(render(cells), 3)
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])

"""The floor: about the fewest bytes that bring a terminal from one screen to
the next with the strings of its terminfo entry.

The screens are not taken from the program: its output is replayed through
a small model of an xterm (`Screen`), and the screens it shows, one after each
key once the output is quiet, are encoded again here (`encode`) with the
entry's own strings, read through Python's curses: the cursor moves (cup,
hpa, vpa, cuf, cr, a line feed), the shortest colour change (single colours
and attributes, or sgr0 and what is needed), rep and ech where the entry has
them, and el. The encoding is a search over each row, left to right, for the
cheapest way to write the cells that changed (writing unchanged cells again
where that crosses a gap for less than a move), so it is a floor for any
encoder that draws with the same strings; it only knows what a screen shows,
so a program's intermediate frames within one key's answer are not counted.
"""

import curses
import re

# A pen: foreground, background (-1: the terminal's own), bold, blink, reverse.
DEFAULT_PEN = (-1, -1, False, False, False)
BLANK = (" ", DEFAULT_PEN)


def plain_blank(cell):
    return cell[0] == " " and not cell[1][4]


def shown(glyph, pen):
    """A cell as the user sees it: a blank that is not reversed shows only its
    background."""
    if glyph == " " and not pen[4]:
        return (" ", (-1, pen[1], False, False, False))
    return (glyph, pen)


def writes(pen, cell):
    """True when writing the cell's glyph with `pen` shows the cell."""
    if pen is None:
        return False
    if plain_blank(cell):
        return not pen[4] and pen[1] == cell[1][1]
    return pen == cell[1]


# ---- The terminal model ---------------------------------------------------------------------

class Screen:
    """What an xterm (back colour erase, wrap at the right edge deferred)
    shows after a byte stream: cells, cursor, its visibility and style, and
    the pen in force."""

    CSI = re.compile(rb"\x1b\[([?>]?)([0-9;]*)( ?)([@-~])")

    def __init__(self, rows, columns):
        self.rows, self.columns = rows, columns
        self.cells = [[BLANK] * columns for _ in range(rows)]
        self.row = self.column = 0
        self.pending_wrap = False
        self.pen = DEFAULT_PEN
        self.visible = None  # unknown until the program says
        self.style = None
        self.last = None  # the last glyph written, for rep
        self.rest = b""

    def snapshot(self):
        return {
            "cells": tuple(tuple(row) for row in self.cells),
            "cursor": (self.row, self.column),
            "visible": self.visible,
            "style": self.style,
            "pen": self.pen,
        }

    def feed(self, data):
        data = self.rest + data
        self.rest = b""
        i = 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1B:
                match = self.CSI.match(data, i)
                if match:
                    self.csi(match.group(1), match.group(2), match.group(3), match.group(4))
                    i = match.end()
                    continue
                if i + 1 >= len(data) or (data[i + 1:i + 2] in (b"[", b"(", b")") and i + 2 >= len(data)):
                    self.rest = data[i:]
                    return
                if data[i + 1:i + 2] == b"[":  # an unfinished or unknown control sequence
                    if not re.match(rb"\x1b\[[?>]?[0-9;]* ?$", data[i:]):
                        raise ValueError("unknown sequence %r" % data[i:i + 12])
                    self.rest = data[i:]
                    return
                i += 3 if data[i + 1:i + 2] in (b"(", b")") else 2  # charsets, keypad modes
                continue
            if byte < 0x20:
                self.control(byte)
                i += 1
                continue
            length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
            if i + length > len(data):
                self.rest = data[i:]
                return
            self.put(data[i:i + length].decode("utf-8"))
            i += length

    def control(self, byte):
        if byte == 0x0D:
            self.column, self.pending_wrap = 0, False
        elif byte == 0x0A:
            self.line_feed()
        elif byte == 0x08:
            self.column, self.pending_wrap = max(0, self.column - 1), False

    def line_feed(self):
        self.pending_wrap = False
        if self.row == self.rows - 1:
            self.cells = self.cells[1:] + [[self.erased()] * self.columns]
        else:
            self.row += 1

    def erased(self):
        return (" ", (-1, self.pen[1], False, False, False))

    def put(self, glyph):
        if self.pending_wrap:
            self.column, self.pending_wrap = 0, False
            self.line_feed()
        self.cells[self.row][self.column] = shown(glyph, self.pen)
        self.last = glyph
        if self.column == self.columns - 1:
            self.pending_wrap = True
        else:
            self.column += 1

    def csi(self, private, parameters, space, final):
        numbers = [int(p) if p else 0 for p in parameters.split(b";")] if parameters else []
        first = numbers[0] if numbers else 0
        count = max(1, first)
        final = final.decode()
        if private == b"?":
            if first == 25:
                self.visible = final == "h"
            return
        if private or final in "nc":  # queries
            return
        if space:
            if final == "q":
                self.style = first
            return
        if final in "Hf":
            self.row = min(max(1, numbers[0] if numbers else 1), self.rows) - 1
            self.column = min(max(1, numbers[1] if len(numbers) > 1 else 1), self.columns) - 1
        elif final == "G":
            self.column = min(count, self.columns) - 1
        elif final == "d":
            self.row = min(count, self.rows) - 1
        elif final == "A":
            self.row = max(0, self.row - count)
        elif final == "B":
            self.row = min(self.rows - 1, self.row + count)
        elif final == "C":
            self.column = min(self.columns - 1, self.column + count)
        elif final == "D":
            self.column = max(0, self.column - count)
        elif final == "J":
            rows = range(self.rows) if first == 2 else range(self.row + 1, self.rows) if first == 0 else ()
            for r in rows:
                self.cells[r] = [self.erased()] * self.columns
            if first == 0:
                self.erase(self.row, self.column, self.columns)
        elif final == "K":
            start, end = {0: (self.column, self.columns), 1: (0, self.column + 1)}.get(first, (0, self.columns))
            self.erase(self.row, start, end)
        elif final == "X":
            self.erase(self.row, self.column, min(self.columns, self.column + count))
        elif final == "b":
            for _ in range(count):
                self.put(self.last)
        elif final == "m":
            self.sgr(numbers or [0])
        self.pending_wrap = False if final not in "mb" else self.pending_wrap

    def erase(self, row, start, end):
        for c in range(start, end):
            self.cells[row][c] = self.erased()

    def sgr(self, numbers):
        fg, bg, bold, blink, reverse = self.pen
        i = 0
        while i < len(numbers):
            n = numbers[i]
            if n == 0:
                fg, bg, bold, blink, reverse = DEFAULT_PEN
            elif n == 1:
                bold = True
            elif n == 5:
                blink = True
            elif n == 7:
                reverse = True
            elif n == 22:
                bold = False
            elif n == 25:
                blink = False
            elif n == 27:
                reverse = False
            elif 30 <= n <= 37:
                fg = n - 30
            elif 90 <= n <= 97:
                fg = n - 90 + 8
            elif n == 39:
                fg = -1
            elif 40 <= n <= 47:
                bg = n - 40
            elif 100 <= n <= 107:
                bg = n - 100 + 8
            elif n == 49:
                bg = -1
            elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
                if n == 38:
                    fg = numbers[i + 2]
                else:
                    bg = numbers[i + 2]
                i += 2
            i += 1
        self.pen = (fg, bg, bold, blink, reverse)


# ---- The terminal's strings -----------------------------------------------------------------

class Strings:
    """The strings of a terminfo entry, as bytes, and their lengths."""

    def __init__(self, term):
        curses.setupterm(term, 1)
        get = curses.tigetstr
        self.get = get
        self.sgr0 = get("sgr0") or b""
        self.attribute = {2: get("bold") or b"", 3: get("blink") or b"", 4: get("rev") or get("smso") or b""}
        self.op = get("op")
        self.clear = get("clear")
        self.el = get("el")
        self.civis = get("civis") or b""
        self.cnorm = get("cnorm") or b""
        self.bce = curses.tigetflag("bce") == 1
        self._cache = {}

    def fill(self, name, *parameters):
        key = (name,) + parameters
        if key not in self._cache:
            string = self.get(name)
            self._cache[key] = curses.tparm(string, *parameters) if string else None
        return self._cache[key]

    def setaf(self, color):
        return self.fill("setaf", color)

    def setab(self, color):
        return self.fill("setab", color)

    def cup(self, row, column):
        return self.fill("cup", row, column)

    def ech(self, count):
        return self.fill("ech", count)

    def rep_after(self, count):
        """rep with the glyph just written, `count` more times, the glyph left
        out: it went out already (a glyph of several bytes is no parameter)."""
        rep = self.fill("rep", ord("x"), count + 1)
        return rep[1:] if rep and rep[:1] == b"x" else None

    def style(self, parameter):
        return self.fill("Ss", parameter)

    def moves(self, frm, to):
        """The shortest string that moves the cursor from `frm` (None: unknown)
        to `to`, with what the terminal sends for it on the wire (a line feed
        goes out as CR LF)."""
        options = [self.cup(*to)]
        if frm is not None:
            (r0, c0), (r1, c1) = frm, to
            if r0 == r1:
                if c1 == 0:
                    options.append(b"\r")
                if c1 > c0:
                    options.append(self.fill("cuf", c1 - c0))
                    if c1 == c0 + 1:
                        options.append(self.get("cuf1"))
                options.append(self.fill("hpa", c1))
            elif c1 == c0:
                options.append(self.fill("vpa", r1))
            if r1 == r0 + 1 and c1 == 0:
                options.append(b"\n")  # a line feed, CR LF on the wire
        return min((o for o in options if o is not None), key=wire_length)

    def pen_change(self, now, pen):
        """The shortest string from pen `now` (None: unknown) to `pen`."""
        if now == pen:
            return b""
        fg, bg, *attributes = pen

        def colors(base):
            out = b""
            if fg != base[0] and fg != -1:
                out += self.setaf(fg)
            if bg != base[1] and bg != -1:
                out += self.setab(bg)
            return out

        def attributes_on(base):
            return b"".join(self.attribute[2 + i] for i, on in enumerate(attributes) if on and not base[2 + i])

        options = [self.sgr0 + attributes_on(DEFAULT_PEN) + colors(DEFAULT_PEN)]
        if now is not None and all(on or not was for on, was in zip(attributes, now[2:])):
            if (fg == -1 and now[0] != -1) or (bg == -1 and now[1] != -1):
                if self.op:  # op sets both colours to the terminal's own
                    base = (-1, -1) + tuple(now[2:])
                    options.append(self.op + attributes_on(now) + colors(base))
            else:
                options.append(attributes_on(now) + colors(now))
        return min(options, key=len)


# ---- The floor encoding ---------------------------------------------------------------------

def wire_length(data):
    """Bytes on the wire: the terminal's line discipline sends a line feed as
    CR LF, as it does for every program here."""
    return len(data) + data.count(b"\n")


class Encoding:
    """A partial encoding: its length, the bytes as a linked list, the
    cursor (None: unknown) and the pen in force (None: unknown)."""

    __slots__ = ("length", "chunks", "cursor", "pen")

    def __init__(self, length, chunks, cursor, pen):
        self.length, self.chunks, self.cursor, self.pen = length, chunks, cursor, pen

    def then(self, data, cursor, pen):
        return Encoding(self.length + wire_length(data), (self.chunks, data) if data else self.chunks, cursor, pen)

    def bytes(self):
        parts, node = [], self.chunks
        while node:
            node, data = node
            parts.append(data)
        return b"".join(reversed(parts))


def encode(strings, before, after, final=False):
    """The floor encoding from screen `before` (None: unknown) to `after`:
    (bytes, the screen it leaves)."""
    rows = len(after["cells"])
    columns = len(after["cells"][0])
    starts = []
    if before is None:
        # Unknown cells, pen and cursor: the screen is cleared first, in
        # whichever background leaves the least to write.
        backgrounds = {cell[1][1] for row in after["cells"] for cell in row if plain_blank(cell)} | {-1}
        for background in sorted(backgrounds):
            if background != -1 and not strings.bce:
                continue
            pen = (-1, background, False, False, False)
            start = Encoding(0, None, None, None).then(strings.pen_change(None, pen) + strings.clear, (0, 0), pen)
            front = tuple(tuple([(" ", pen)] * columns) for _ in range(rows))
            starts.append((start, front, {"visible": None, "style": None}))
    else:
        start = Encoding(0, None, before["cursor"], before["pen"])
        starts.append((start, before["cells"], before))
    best = None
    for start, front, state in starts:
        encoding = encode_cells(strings, front, after["cells"], start)
        encoding = finish(strings, encoding, state, after, final)
        if best is None or encoding.length < best.length:
            best = encoding
    data = best.bytes()
    check(before, after, data)
    return data


def check(before, after, data):
    """Replays `data` on the terminal model from `before` (None: a screen of
    other glyphs) and fails unless it shows `after`: a floor that shows
    less than the program would be no floor."""
    rows, columns = len(after["cells"]), len(after["cells"][0])
    screen = Screen(rows, columns)
    if before is None:
        screen.cells = [[("?", DEFAULT_PEN)] * columns for _ in range(rows)]
        screen.pen = (1, 2, True, False, False)
    else:
        screen.cells = [list(row) for row in before["cells"]]
        screen.row, screen.column = before["cursor"]
        screen.pen, screen.visible, screen.style = before["pen"], before["visible"], before["style"]
    screen.feed(data.replace(b"\n", b"\r\n"))  # as the line discipline sends it
    shown = screen.snapshot()
    for key in ("cells", "visible", "style") + (("cursor",) if after["visible"] else ()):
        if shown[key] != after[key]:
            raise AssertionError("the floor encoding does not show the same screen (%s)" % key)


def encode_cells(strings, front, after, start):
    current = [start]
    for r, row in enumerate(after):
        if row == front[r]:
            continue
        current = row_floor(strings, front[r], row, r, current)
    return min(current, key=lambda e: e.length)


def row_floor(strings, front, nxt, r, start):
    """The cheapest encodings of one row, kept per cursor-and-pen state."""
    columns = len(nxt)
    # at[c]: encodings whose next cell to decide is c.
    at = [dict() for _ in range(columns + 1)]

    def add(c, encoding):
        here = encoding.cursor is not None and encoding.cursor == (r, c)
        key = (here, encoding.pen)
        best = at[c].get(key)
        if best is None or encoding.length < best.length:
            at[c][key] = encoding

    for encoding in start:
        add(0, encoding)
    for c in range(columns):
        cell = nxt[c]
        for encoding in list(at[c].values()):
            if front[c] == cell:
                add(c + 1, encoding)
            pens = {cell[1]}
            if plain_blank(cell) and encoding.pen is not None and not encoding.pen[4]:
                pens.add(encoding.pen[:1] + (cell[1][1],) + encoding.pen[2:])
            for pen in pens:
                moved = b"" if encoding.cursor == (r, c) else strings.moves(encoding.cursor, (r, c))
                ready = encoding.then(moved + strings.pen_change(encoding.pen, pen), (r, c), pen)
                written = ready.then(cell[0].encode(), (r, c + 1) if c + 1 < columns else None, pen)
                add(c + 1, written)
                # rep's character is a byte: only a one-byte glyph is repeated.
                if strings.get("rep") is not None and len(cell[0].encode()) == 1:
                    n = 0
                    while c + 1 + n < columns and nxt[c + 1 + n][0] == cell[0] and writes(pen, nxt[c + 1 + n]):
                        n += 1
                        if front[c + n] != nxt[c + n]:
                            end = c + 1 + n
                            add(end, written.then(strings.rep_after(n), (r, end) if end < columns else None, pen))
                if plain_blank(cell) and not pen[4] and (strings.bce or pen[1] == -1):
                    n = 0
                    while c + n < columns and plain_blank(nxt[c + n]) and nxt[c + n][1][1] == pen[1]:
                        n += 1
                        if front[c + n - 1] != nxt[c + n - 1] and strings.ech(n) is not None:
                            add(c + n, ready.then(strings.ech(n), (r, c), pen))
                    if c + n == columns and strings.el:
                        add(columns, ready.then(strings.el, (r, c), pen))
    return list(at[columns].values())


def finish(strings, encoding, state, after, final):
    """The cursor's place, visibility and style; at the end, the pen too."""
    out = b""
    cursor, pen = encoding.cursor, encoding.pen
    if after["visible"] is not False and cursor != after["cursor"]:
        out += strings.moves(cursor, after["cursor"])
        cursor = after["cursor"]
    if after["visible"] is not None and after["visible"] != state["visible"]:
        out += strings.cnorm if after["visible"] else strings.civis
    if after["style"] is not None and after["style"] != state["style"]:
        out += strings.style(after["style"]) or b""
    if final and pen != after["pen"]:
        out += strings.pen_change(pen, after["pen"])
        pen = after["pen"]
    return encoding.then(out, cursor, pen)

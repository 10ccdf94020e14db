#!/usr/bin/env python3
"""Plot a vorn time-curve table as a standalone SVG line chart.

Usage:
    plot_curve.py TABLE [--column NAME ...] [--output FILE.svg] [--title TEXT]
                  [--log] [--width W] [--height H]

TABLE is a tab-separated file written by vorn: a header line (for instance
"date<TAB>Pr/PFD<TAB>PFDavg") followed by one record per line. The first
column is the x axis (a date in hours), the other columns are quantities.
Only the first table of the file is read: reading stops at the first line,
after the header, whose first field is not a number (an empty line, or the
header of a following table such as "SIL<TAB>lower-bound<TAB>...").

Options:
    --column NAME   plot only this column (repeatable; default: every column
                    except the first). An unknown name is an error.
    --output FILE   where to write the SVG (default: TABLE with the extension
                    replaced by .svg).
    --title TEXT    chart title (default: the file name of TABLE).
    --log           logarithmic y axis with decade ticks; values that are not
                    positive are left out.
    --width W, --height H
                    size of the chart in pixels (default 800 x 500).

Points are joined in the order of the file, so a drop between two close dates
shows as a near-vertical segment. Values that are not finite (nan, inf) are
left out. A series of more than 5000 points is reduced, per pixel column of
the plot, to its first, lowest, highest and last points, which keeps spikes
and drops visible while bounding the size of the SVG.

Exit status: 0 on success, 2 on a usage error or an unreadable or malformed
table (the message goes to standard error).

Example:
    tools/plot_curve.py unavailability.txt --column PFDavg --log
"""

import argparse
import math
import os
import re
import sys
from xml.sax.saxutils import escape

DEFAULT_WIDTH = 800
DEFAULT_HEIGHT = 500
MAX_POINTS_PER_SERIES = 5000
FONT_SIZE = 12
CHAR_WIDTH = 0.62 * FONT_SIZE  # rough width of one character, for layout
PALETTE = ("#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
           "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf")

_NUMBER = re.compile(
    r"[+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|inf(?:inity)?|nan)\Z",
    re.IGNORECASE)
_XML_ILLEGAL = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]")


class TableError(Exception):
    """A table that cannot be read or plotted."""


def is_number(field):
    return _NUMBER.match(field.strip()) is not None


def read_table(path):
    """Read the first table of a file.

    Returns (header, rows): the header fields, and the numeric records, each a
    list of floats as long as the header (extra trailing fields are ignored).
    """
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise TableError("cannot read %s: %s" % (path, e.strerror or e))
    index = 0
    while index < len(lines) and not lines[index].strip():
        index += 1
    if index == len(lines):
        raise TableError("%s: empty file" % path)
    header_line = lines[index]
    separator = "\t" if "\t" in header_line else None
    header = [h.strip() for h in header_line.split(separator)]
    if is_number(header[0]):
        raise TableError("%s:%d: expected a header line, found a record"
                         % (path, index + 1))
    if len(header) < 2:
        raise TableError("%s:%d: the header has no quantity column after %r"
                         % (path, index + 1, header[0]))
    rows = []
    for number, line in enumerate(lines[index + 1:], start=index + 2):
        fields = line.split(separator)
        if not is_number(fields[0]):
            break
        if len(fields) < len(header):
            raise TableError("%s:%d: expected %d fields, found %d"
                             % (path, number, len(header), len(fields)))
        row = []
        for name, field in zip(header, fields):
            if not is_number(field):
                raise TableError("%s:%d: %s is not a number: %r"
                                 % (path, number, name, field))
            row.append(float(field))
        rows.append(row)
    if not rows:
        raise TableError("%s: no numeric rows after the header" % path)
    return header, rows


def select_columns(header, names):
    """Indexes of the columns to plot: every quantity column when names is
    empty, else the named ones in the order given."""
    if not names:
        return list(range(1, len(header)))
    available = header[1:]
    indexes = []
    for name in names:
        if name in available:
            indexes.append(available.index(name) + 1)
        elif name == header[0]:
            raise TableError("column %r is the x axis; available columns: %s"
                             % (name, ", ".join(available)))
        else:
            raise TableError("unknown column %r; available columns: %s"
                             % (name, ", ".join(available)))
    return indexes


def nice_step(span, target):
    """A step of the form 1, 2 or 5 times a power of ten splitting span into
    about target intervals."""
    raw = span / max(target, 1)
    power = 10.0 ** math.floor(math.log10(raw))
    for factor in (1, 2, 5, 10):
        if factor * power >= raw * 0.999999:
            return factor * power
    return 10 * power


def linear_ticks(lo, hi, step):
    """Multiples of step in [lo, hi]."""
    first = math.ceil(lo / step - 1e-9)
    last = math.floor(hi / step + 1e-9)
    ticks = []
    for k in range(first, last + 1):
        value = k * step
        ticks.append(0.0 if abs(value) < step * 1e-9 else value)
    return ticks


def linear_label(value, step, ticks):
    """Label of a linear tick, with enough digits to tell ticks apart."""
    largest = max(abs(t) for t in ticks) or step
    digits = math.floor(math.log10(largest)) - math.floor(math.log10(step)) + 1
    return "%.*g" % (max(6, digits), value)


def log_label(exponent):
    """Label of a decade, written like the values of the tables."""
    return "%g" % 10.0 ** exponent


def decimate(pixels):
    """Reduce a polyline given in pixel coordinates: each run of consecutive
    points falling in the same pixel column keeps its first, lowest, highest
    and last points, in their original order."""
    kept = []
    start = 0
    count = len(pixels)
    while start < count:
        column = math.floor(pixels[start][0])
        end = start + 1
        while end < count and math.floor(pixels[end][0]) == column:
            end += 1
        top = min(range(start, end), key=lambda i: pixels[i][1])
        bottom = max(range(start, end), key=lambda i: pixels[i][1])
        for i in sorted({start, top, bottom, end - 1}):
            kept.append(pixels[i])
        start = end
    return kept


def _text(s):
    return escape(_XML_ILLEGAL.sub("\ufffd", s))


def _attr(s):
    return escape(_XML_ILLEGAL.sub("\ufffd", s), {'"': "&quot;"})


def _text_width(s):
    return len(s) * CHAR_WIDTH


def _shorten(s, limit=32):
    return s if len(s) <= limit else s[:limit - 1] + "\u2026"


def render_svg(header, rows, columns, title="", log=False,
               width=DEFAULT_WIDTH, height=DEFAULT_HEIGHT, warn=None):
    """The SVG text of the chart of the given columns of a table."""
    series = []
    for c in columns:
        points = [(r[0], r[c]) for r in rows
                  if math.isfinite(r[0]) and math.isfinite(r[c])
                  and (not log or r[c] > 0)]
        if not points and warn:
            warn("column %r has no %svalue to plot"
                 % (header[c], "positive " if log else "finite "))
        series.append((header[c], points))
    all_points = [p for _, points in series for p in points]
    if not all_points:
        raise TableError("nothing to plot: no %svalue in the selected columns"
                         % ("positive " if log else "finite "))

    # The x axis spans every date of the table, plotted or not, so that the
    # charts of one table line up whatever the columns and scale.
    xs = [r[0] for r in rows if math.isfinite(r[0])]
    ys = [p[1] for p in all_points]
    x_lo, x_hi = min(xs), max(xs)
    if x_lo == x_hi:
        half = abs(x_lo) * 0.05 or 0.5
        x_lo, x_hi = x_lo - half, x_hi + half

    # Vertical layout first: the y ticks depend on the plot height only.
    top = 40 if title else 16
    bottom_margin = 52
    plot_h = height - top - bottom_margin
    if plot_h < 40:
        raise TableError("height %d is too small" % height)

    if log:
        e_lo = math.floor(math.log10(min(ys)))
        e_hi = math.ceil(math.log10(max(ys)))
        if e_lo == e_hi:
            e_lo, e_hi = e_lo - 1, e_hi + 1
        y_lo, y_hi = 10.0 ** e_lo, 10.0 ** e_hi
        decades = e_hi - e_lo
        every = max(1, math.ceil(decades / max(2, plot_h // 30)))
        y_ticks = [10.0 ** e for e in range(e_lo, e_hi + 1)
                   if (e - e_lo) % every == 0]
        y_labels = [log_label(round(math.log10(t))) for t in y_ticks]
        y_minor = []
        if decades <= plot_h // 40:
            y_minor = [m * 10.0 ** e for e in range(e_lo, e_hi)
                       for m in range(2, 10)]
    else:
        y_lo, y_hi = min(ys), max(ys)
        if y_lo == y_hi:
            half = abs(y_lo) * 0.5 or 0.5
            y_lo, y_hi = y_lo - half, y_hi + half
        step = nice_step(y_hi - y_lo, max(2, min(10, plot_h // 50)))
        y_lo = math.floor(y_lo / step + 1e-9) * step
        y_hi = math.ceil(y_hi / step - 1e-9) * step
        y_ticks = linear_ticks(y_lo, y_hi, step)
        y_labels = [linear_label(t, step, y_ticks) for t in y_ticks]
        y_minor = []

    # Horizontal layout: y labels on the left, legend on the right.
    names = [_shorten(name) for name, _ in series]
    legend_w = 16 + 26 + max(_text_width(n) for n in names) + 12
    legend_w = min(legend_w, width * 0.35)
    left = 12 + FONT_SIZE + 10 + max(_text_width(s) for s in y_labels) + 8
    plot_w = width - left - legend_w - 10
    if plot_w < 60:
        raise TableError("width %d is too small" % width)
    x_step = nice_step(x_hi - x_lo, max(2, min(12, plot_w // 90)))
    x_ticks = linear_ticks(x_lo, x_hi, x_step)
    x_labels = [linear_label(t, x_step, x_ticks) for t in x_ticks]

    def px(x):
        return left + (x - x_lo) / (x_hi - x_lo) * plot_w

    if log:
        l_lo, l_hi = math.log10(y_lo), math.log10(y_hi)

        def py(y):
            return top + (l_hi - math.log10(y)) / (l_hi - l_lo) * plot_h
    else:
        def py(y):
            return top + (y_hi - y) / (y_hi - y_lo) * plot_h

    bottom = top + plot_h
    right = left + plot_w
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>\n')
    w('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
      'viewBox="0 0 %d %d" font-family="sans-serif" font-size="%d">\n'
      % (width, height, width, height, FONT_SIZE))
    w('<title>%s</title>\n' % _text(title or "curve"))
    w('<defs><clipPath id="plot-clip"><rect x="%.2f" y="%.2f" width="%.2f" '
      'height="%.2f"/></clipPath></defs>\n' % (left, top, plot_w, plot_h))
    w('<rect width="100%" height="100%" fill="white"/>\n')
    if title:
        w('<text class="title" x="%.2f" y="24" text-anchor="middle" '
          'font-size="15" font-weight="bold">%s</text>\n'
          % (left + plot_w / 2, _text(title)))

    w('<g class="grid" stroke="#e4e4e4" stroke-width="1">\n')
    for t in x_ticks:
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f"/>\n'
          % (px(t), top, px(t), bottom))
    for t in y_ticks:
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f"/>\n'
          % (left, py(t), right, py(t)))
    for t in y_minor:
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#f3f3f3"/>\n'
          % (left, py(t), right, py(t)))
    w('</g>\n')

    w('<g class="x-axis">\n')
    for t, label in zip(x_ticks, x_labels):
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="black"/>\n'
          % (px(t), bottom, px(t), bottom + 5))
        w('<text x="%.2f" y="%.2f" text-anchor="middle">%s</text>\n'
          % (px(t), bottom + 8 + FONT_SIZE, _text(label)))
    w('<text class="axis-title" x="%.2f" y="%.2f" text-anchor="middle">'
      '%s</text>\n' % (left + plot_w / 2, height - 10, _text(header[0])))
    w('</g>\n')

    y_names = ", ".join(name for name, _ in series)
    if len(y_names) > plot_h / CHAR_WIDTH - 10:
        y_names = "value"
    if log:
        y_names += " (log scale)"
    w('<g class="y-axis">\n')
    for t, label in zip(y_ticks, y_labels):
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="black"/>\n'
          % (left - 5, py(t), left, py(t)))
        w('<text x="%.2f" y="%.2f" text-anchor="end">%s</text>\n'
          % (left - 8, py(t) + FONT_SIZE * 0.35, _text(label)))
    for t in y_minor:
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="black"/>\n'
          % (left - 3, py(t), left, py(t)))
    w('<text class="axis-title" transform="translate(%.2f %.2f) rotate(-90)" '
      'text-anchor="middle">%s</text>\n'
      % (12 + FONT_SIZE * 0.8, top + plot_h / 2, _text(y_names)))
    w('</g>\n')

    w('<g class="series" clip-path="url(#plot-clip)" fill="none" '
      'stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round">\n')
    for k, (name, points) in enumerate(series):
        colour = PALETTE[k % len(PALETTE)]
        pixels = [(px(x), py(y)) for x, y in points]
        if len(pixels) > MAX_POINTS_PER_SERIES:
            pixels = decimate(pixels)
        w('<polyline data-column="%s" stroke="%s" points="%s"><title>%s'
          '</title></polyline>\n'
          % (_attr(name), colour,
             " ".join("%.2f,%.2f" % p for p in pixels), _text(name)))
        if len(pixels) == 1:
            w('<circle cx="%.2f" cy="%.2f" r="3" fill="%s" stroke="none"/>\n'
              % (pixels[0][0], pixels[0][1], colour))
    w('</g>\n')
    w('<rect class="plot-area" x="%.2f" y="%.2f" width="%.2f" height="%.2f" '
      'fill="none" stroke="black"/>\n' % (left, top, plot_w, plot_h))

    w('<g class="legend">\n')
    for k, name in enumerate(names):
        y = top + 10 + k * (FONT_SIZE + 8)
        x = right + 16
        w('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" '
          'stroke-width="2"/>\n'
          % (x, y, x + 20, y, PALETTE[k % len(PALETTE)]))
        w('<text x="%.2f" y="%.2f">%s</text>\n'
          % (x + 26, y + FONT_SIZE * 0.35, _text(name)))
    w('</g>\n')
    w('</svg>\n')
    return "".join(out)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="plot_curve.py",
        description="Plot the first table of a vorn time-curve file as an "
                    "SVG line chart.")
    parser.add_argument("table", metavar="TABLE",
                        help="tab-separated table written by vorn")
    parser.add_argument("--column", metavar="NAME", action="append",
                        default=[], help="column to plot (repeatable; "
                        "default: every column but the first)")
    parser.add_argument("--output", metavar="FILE.svg",
                        help="output file (default: TABLE with .svg)")
    parser.add_argument("--title", metavar="TEXT",
                        help="chart title (default: the file name)")
    parser.add_argument("--log", action="store_true",
                        help="logarithmic y axis; non-positive values are "
                        "left out")
    parser.add_argument("--width", metavar="W", type=int,
                        default=DEFAULT_WIDTH, help="width in pixels")
    parser.add_argument("--height", metavar="H", type=int,
                        default=DEFAULT_HEIGHT, help="height in pixels")
    args = parser.parse_args(argv)
    if not 200 <= args.width <= 20000:
        parser.error("--width must be between 200 and 20000")
    if not 150 <= args.height <= 20000:
        parser.error("--height must be between 150 and 20000")
    return args


def main(argv=None):
    args = parse_arguments(sys.argv[1:] if argv is None else argv)

    def warn(message):
        print("plot_curve.py: warning: %s" % message, file=sys.stderr)

    output = args.output or os.path.splitext(args.table)[0] + ".svg"
    try:
        if os.path.abspath(output) == os.path.abspath(args.table):
            raise TableError("the output %s would overwrite the table"
                             % output)
        header, rows = read_table(args.table)
        columns = select_columns(header, args.column)
        title = os.path.basename(args.table) if args.title is None \
            else args.title
        svg = render_svg(header, rows, columns, title=title, log=args.log,
                         width=args.width, height=args.height, warn=warn)
        try:
            with open(output, "w", encoding="utf-8") as f:
                f.write(svg)
        except OSError as e:
            raise TableError("cannot write %s: %s"
                             % (output, e.strerror or e))
    except TableError as e:
        print("plot_curve.py: error: %s" % e, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

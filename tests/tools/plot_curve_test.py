#!/usr/bin/env python3
"""Tests of tools/plot_curve.py, run as a program and imported."""

import math
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(ROOT, "tools", "plot_curve.py")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "tools", "sawtooth.txt")
FIXTURE_ROWS = 20  # records of the first table of the fixture
SVG = "{http://www.w3.org/2000/svg}"

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(SCRIPT))
import plot_curve  # noqa: E402


def points_of(polyline):
    text = polyline.get("points").split()
    return [tuple(float(v) for v in p.split(",")) for p in text]


def plot_area(root):
    rect = [r for r in root.iter(SVG + "rect")
            if r.get("class") == "plot-area"][0]
    x, y = float(rect.get("x")), float(rect.get("y"))
    return x, y, float(rect.get("width")), float(rect.get("height"))


def texts_of(root, group_class):
    group = [g for g in root.iter(SVG + "g")
             if g.get("class") == group_class][0]
    return [t.text for t in group.iter(SVG + "text")]


class PlotCurveTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def path(self, name):
        return os.path.join(self.tmp.name, name)

    def write(self, name, text):
        path = self.path(name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run_tool(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args],
                              capture_output=True, text=True, timeout=120)

    def plot(self, table, *args):
        out = self.path("out.svg")
        done = self.run_tool(table, "--output", out, *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return ET.parse(out).getroot()

    def assert_fails(self, *args, mentions=()):
        done = self.run_tool(*args)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn("error", done.stderr)
        for word in mentions:
            self.assertIn(word, done.stderr)
        return done

    def test_fixture_plots_each_column_in_file_order(self):
        root = self.plot(FIXTURE)
        lines = list(root.iter(SVG + "polyline"))
        self.assertEqual([p.get("data-column") for p in lines],
                         ["Pr/PFD", "PFDavg"])
        left, top, width, height = plot_area(root)
        for line in lines:
            pts = points_of(line)
            self.assertEqual(len(pts), FIXTURE_ROWS)
            xs = [x for x, _ in pts]
            self.assertEqual(xs, sorted(xs))
            self.assertAlmostEqual(xs[0], left, delta=0.01)
            self.assertAlmostEqual(xs[-1], left + width, delta=0.01)
            for x, y in pts:
                self.assertTrue(top - 0.01 <= y <= top + height + 0.01)
        # The three tests of the saw-tooth are drops of nearly the whole
        # height within a fraction of a pixel.
        pts = points_of(lines[0])
        drops = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:])
                 if b[1] - a[1] > 0.5 * height]
        self.assertEqual(len(drops), 3)
        for dx, dy in drops:
            self.assertLess(dx, 0.5)
            self.assertGreater(dy, 0.8 * height)
        self.assertEqual(texts_of(root, "legend"), ["Pr/PFD", "PFDavg"])
        self.assertIn("date", texts_of(root, "x-axis"))
        self.assertIn("sawtooth.txt", [t.text for t in root.iter(SVG + "text")])
        # Linear ticks are round values covering the data (max 0.0072).
        y_labels = texts_of(root, "y-axis")[:-1]
        self.assertEqual(y_labels, ["0", "0.001", "0.002", "0.003", "0.004",
                                    "0.005", "0.006", "0.007", "0.008"])

    def test_default_output_is_next_to_table(self):
        table = self.write("curve.txt", "date\tQ\n0\t1\n1\t2\n")
        done = self.run_tool(table, "--title", "a <b> & \"c\"")
        self.assertEqual(done.returncode, 0, done.stderr)
        root = ET.parse(self.path("curve.svg")).getroot()
        self.assertIn("a <b> & \"c\"", [t.text for t in root.iter(SVG + "text")])

    def test_reading_stops_at_the_following_table(self):
        # The fixture's SIL table has records starting with numbers: reading
        # must stop at its header, not skip it.
        header, rows = plot_curve.read_table(FIXTURE)
        self.assertEqual(header, ["date", "Pr/PFD", "PFDavg"])
        self.assertEqual(len(rows), FIXTURE_ROWS)
        self.assertEqual(rows[-1], [2880.0, 0.0072, 0.0036])
        table = self.write("t.txt", "date\tQ\n0\t1\n1\t2\n\n2\t3\n")
        self.assertEqual(len(plot_curve.read_table(table)[1]), 2)

    def test_column_selection(self):
        root = self.plot(FIXTURE, "--column", "PFDavg")
        self.assertEqual([p.get("data-column")
                          for p in root.iter(SVG + "polyline")], ["PFDavg"])
        out = self.path("unknown.svg")
        self.assert_fails(FIXTURE, "--output", out, "--column", "PFDavg",
                          "--column", "PFH",
                          mentions=("PFH", "Pr/PFD, PFDavg"))
        self.assertFalse(os.path.exists(out))

    def test_malformed_tables_are_rejected(self):
        self.assert_fails(self.path("missing.txt"), mentions=("missing.txt",))
        only_tables = self.write("none.txt", "date\tQ\nSIL\tlow\n1\t2\n")
        self.assert_fails(only_tables, mentions=("no numeric rows",))
        short = self.write("short.txt", "date\tA\tB\n0\t1\t2\n1\t2\n")
        self.assert_fails(short, mentions=("short.txt:3", "expected 3"))
        bad = self.write("bad.txt", "date\tA\n0\t1\n1\tx\n")
        self.assert_fails(bad, mentions=("bad.txt:3",))

    def test_log_scale_skips_non_positive_values(self):
        table = self.write("log.txt", "date\tA\tB\n"
                           "0\t0\t-1\n1\t1e-06\t0\n2\t0.0001\t0\n"
                           "3\t0.01\t0.001\n4\t-0\t0.001\n")
        root = self.plot(table, "--log")
        a, b = list(root.iter(SVG + "polyline"))
        pa, pb = points_of(a), points_of(b)
        self.assertEqual(len(pa), 3)
        self.assertEqual(len(pb), 2)
        # Equal ratios are equal distances; decades are tick values.
        self.assertAlmostEqual(pa[0][1] - pa[1][1], pa[1][1] - pa[2][1],
                               delta=0.02)
        _, top, _, height = plot_area(root)
        self.assertAlmostEqual(pa[2][1], top, delta=0.01)
        self.assertAlmostEqual(pa[0][1], top + height, delta=0.01)
        labels = texts_of(root, "y-axis")[:-1]
        self.assertEqual(labels[0], "1e-06")
        self.assertEqual(labels[-1], "0.01")
        self.assertTrue(all(float(s) > 0 and
                            math.log10(float(s)).is_integer()
                            for s in labels))
        nothing = self.write("zero.txt", "date\tA\n0\t0\n1\t0\n")
        self.assert_fails(nothing, "--log")

    def test_decimation_keeps_a_one_point_spike(self):
        n, spike = 100000, 61234
        lines = ["date\tCFI"]
        for i in range(n):
            value = 1.0 if i == spike else 1e-3 * (1 + 0.5 * (i % 7 == 0))
            lines.append("%.6g\t%.6g" % (i * 0.1, value))
        table = self.write("big.txt", "\n".join(lines) + "\n")
        out = self.path("big.svg")
        done = self.run_tool(table, "--output", out)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertLess(os.path.getsize(out), 500000)
        root = ET.parse(out).getroot()
        (line,) = root.iter(SVG + "polyline")
        pts = points_of(line)
        left, top, width, _ = plot_area(root)
        self.assertLess(len(pts), 4 * (width + 1))
        xs = [x for x, _ in pts]
        self.assertEqual(xs, sorted(xs))
        highest = min(pts, key=lambda p: p[1])
        self.assertAlmostEqual(highest[1], top, delta=0.01)
        self.assertAlmostEqual(highest[0], left + width * spike / (n - 1),
                               delta=0.01)
        self.assertEqual(sum(1 for p in pts if p[1] < top + 1), 1)

    def test_decimate_keeps_extremes_and_order_within_a_column(self):
        # A column holding a rise then a drop, then a flat column.
        pixels = [(10.1, 50), (10.2, 5), (10.3, 40), (10.4, 95), (10.5, 60),
                  (11.0, 60), (11.5, 60), (11.9, 60)]
        self.assertEqual(plot_curve.decimate(pixels),
                         [(10.1, 50), (10.2, 5), (10.4, 95), (10.5, 60),
                          (11.0, 60), (11.9, 60)])


if __name__ == "__main__":
    unittest.main()

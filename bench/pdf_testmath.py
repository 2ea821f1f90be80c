#!/usr/bin/env python3
"""foliovue-render's PDF of the amsmath test beside dvipdfmx and dvips + ps2pdf.

The amsmath test (bench/documents/testmath.tex, as amsmath ships it) is made
with latex in a scratch directory, whose TEXMFVAR and VARTEXFONTS take the
fonts mktexpk makes; nothing of the machine's own TeX trees is written. Then,
on the same DVI file:

  time      foliovue-render -o fv.pdf --pages all (600 dpi) against dvipdfmx and
            against dvips | ps2pdf, medians of runs taken in turn, as ratios
  size      the three files' sizes, as ratios
  fonts     pdffonts: the Type 3 fonts of ours
  text      pdftotext of our PDF against --text of the same pages: the words in
            order (their longest common sequence), as recall and precision
  pixels    our PDF made at Size 300dpi, rendered by pdftoppm at that Size's
            298.8 dpi, against the window's pages at Size 300dpi (the paper with
            the DVI origin one inch in): pixels that differ; and the 600 dpi PDF
            rendered at 300 dpi against the same pages: ink of either that the
            other has nowhere within one pixel

Needs the build, latex, dvipdfmx, dvips, ps2pdf, poppler-utils and numpy
(python3-numpy; tools/setup.sh --bench installs them).

  python3 bench/pdf_testmath.py [--build DIR] [--runs N] [--keep]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

import numpy

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "bench/documents/testmath.tex")
SIZE_300_DPI = 150000 / 502  # Size 300dpi: 1500 / 502 of 100 dpi
PAPER = "2540x3287"  # letter paper at that Size
TOOLS = ["latex", "dvipdfmx", "dvips", "ps2pdf", "pdftotext", "pdftoppm", "pdffonts"]
INK_BELOW = 128  # a pixel darker than this in every channel's mean is ink
GOALS = {"time": 1.0, "size": 2.0}


def fail(message):
    sys.exit("pdf_testmath.py: " + message)


def run(command, env, cwd, shell=False):
    result = subprocess.run(command, env=env, cwd=cwd, shell=shell, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        fail("%s failed (%d):\n%s" % (command if shell else " ".join(command),
                                      result.returncode, result.stderr[-2000:]))
    return result.stdout


def timed(command, env, cwd, shell=False):
    start = time.perf_counter()
    run(command, env, cwd, shell)
    return time.perf_counter() - start


def read_png(path):
    """A PNG file of ours (grey, palette or RGB; 1 or 8 bits) as RGB rows."""
    with open(path, "rb") as f:
        data = f.read()
    at, chunks, palette = 8, [], None
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour = body[8], body[9]
        elif kind == b"PLTE":
            palette = numpy.frombuffer(body, numpy.uint8).reshape(-1, 3)
        elif kind == b"IDAT":
            chunks.append(body)
    channels = {0: 1, 2: 3, 3: 1}[colour]
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    raw = numpy.frombuffer(zlib.decompress(b"".join(chunks)), numpy.uint8)
    rows = numpy.zeros((height, stride), numpy.uint8)
    previous = numpy.zeros(stride, numpy.int32)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)].astype(numpy.int32)
        if kind == 2:
            row = (row + previous) & 255
        elif kind != 0:
            row = row.copy()
            for x in range(stride):
                a = row[x - step] if x >= step else 0
                b, c = previous[x], previous[x - step] if x >= step else 0
                if kind == 1:
                    row[x] = (row[x] + a) & 255
                elif kind == 3:
                    row[x] = (row[x] + (a + b) // 2) & 255
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows[y] = row
        previous = row
    if depth == 1:
        rows = numpy.unpackbits(rows, axis=1)[:, :width]
        if colour == 0:
            rows = rows * 255
    elif channels == 3:
        return rows.reshape(height, width, 3)
    return palette[rows] if colour == 3 else numpy.stack([rows] * 3, axis=-1)


def read_ppm(path):
    with open(path, "rb") as f:
        magic, size, _, data = f.read().split(b"\n", 3)
    width, height = map(int, size.split())
    return numpy.frombuffer(data, numpy.uint8).reshape(height, width, 3)


def ink(image):
    return image.astype(numpy.int32).mean(axis=-1) < INK_BELOW


def missing_within_one_pixel(a, b):
    """Ink of `a` with no ink of `b` within one pixel."""
    near = numpy.zeros_like(b)
    padded = numpy.pad(b, 1)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            near |= padded[dy:dy + b.shape[0], dx:dx + b.shape[1]]
    return int((a & ~near).sum())


def words(text, join_hyphens):
    if join_hyphens:
        text = re.sub(r"-\n([a-z])", r"\1", text)
    return text.split()


def common_words(a, b):
    """The length of the longest common sequence of two lists of words."""
    previous = [0] * (len(b) + 1)
    for word in a:
        current = [0] * (len(b) + 1)
        for j, other in enumerate(b):
            current[j + 1] = previous[j] + 1 if word == other else max(previous[j + 1],
                                                                        current[j])
        previous = current
    return previous[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    render = os.path.join(os.path.abspath(args.build), "foliovue-render")
    if not os.path.exists(render):
        fail("%s is not built" % render)
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        fail("missing: %s (bash tools/setup.sh --bench installs them)" % " ".join(missing))

    directory = tempfile.mkdtemp(prefix="foliovue-testmath-")
    env = dict(os.environ, TEXMFVAR=os.path.join(directory, "texmf-var"),
               VARTEXFONTS=os.path.join(directory, "varfonts"),
               FOLIOVUE_INI=os.path.join(directory, "foliovue.ini"))
    # The window's pages on paper: the DVI origin an inch (299 pixels) in from
    # the corner; the margins are inches of the 100 dpi Size.
    with open(env["FOLIOVUE_INI"], "w") as ini:
        ini.write("[foliovue]\nparams=10 2.995 2.985\n")
    try:
        shutil.copy(SOURCE, directory)
        for _ in range(2):  # the second run settles the references
            run(["latex", "-interaction=batchmode", "testmath.tex"], env, directory)
        dvi = "testmath.dvi"
        ours = [render, "-q", "-o", "fv.pdf", "--pages", "all", dvi]
        dvipdfmx = ["dvipdfmx", "-q", "-o", "dm.pdf", dvi]
        dvips_ps2pdf = "dvips -q -o tm.ps %s && ps2pdf tm.ps ps.pdf" % dvi
        # Warm-up: mktexpk makes the fonts of each once.
        timed(ours, env, directory)
        timed(dvipdfmx, env, directory)
        timed(dvips_ps2pdf, env, directory, shell=True)
        times = {"ours": [], "dvipdfmx": [], "dvips + ps2pdf": []}
        for _ in range(args.runs):
            times["ours"].append(timed(ours, env, directory))
            times["dvipdfmx"].append(timed(dvipdfmx, env, directory))
            times["dvips + ps2pdf"].append(timed(dvips_ps2pdf, env, directory, shell=True))
        sizes = {name: os.path.getsize(os.path.join(directory, f))
                 for name, f in (("ours", "fv.pdf"), ("dvipdfmx", "dm.pdf"),
                                 ("dvips + ps2pdf", "ps.pdf"))}
        medians = {name: statistics.median(t) for name, t in times.items()}

        fonts = run(["pdffonts", "fv.pdf"], env, directory)
        type3 = fonts.count("Type 3")
        other_fonts = len(fonts.splitlines()) - 2 - type3

        run([render, "-q", "--text", "--pages", "all", "-o", "fv.txt", dvi], env, directory)
        with open(os.path.join(directory, "fv.txt")) as f:
            our_pages = f.read().split("\f")
        # pdftotext's own reading order, and the file's (-raw), of ours and
        # of dvipdfmx's PDF.
        text_rows = []
        for pdf in ("fv.pdf", "dm.pdf"):
            for mode in ([], ["-raw"]):
                run(["pdftotext"] + mode + [pdf, "pdf.txt"], env, directory)
                with open(os.path.join(directory, "pdf.txt")) as f:
                    pdf_pages = f.read().split("\f")
                common = ours_total = theirs_total = 0
                for mine, theirs in zip(our_pages, pdf_pages):
                    a, b = words(mine, False), words(theirs, True)
                    common += common_words(a, b)
                    ours_total += len(a)
                    theirs_total += len(b)
                text_rows.append((" ".join(["pdftotext"] + mode + [pdf]), ours_total,
                                  theirs_total, common / max(ours_total, 1),
                                  common / max(theirs_total, 1)))

        run([render, "-q", "--size", "300dpi", "-o", "fv300.pdf", "--pages", "all", dvi], env,
            directory)
        run([render, "-q", "--size", "300dpi", "--client", PAPER, "--pages", "all", "-o",
             "window%02d.png", dvi], env, directory)
        pages = len(our_pages) - 1
        differing = missing_ours = missing_theirs = ink_total = 0
        shifts = {}
        for page in range(1, pages + 1):
            window = read_png(os.path.join(directory, "window%02d.png" % page))
            # The Size's paper has 298.8 pixels to the inch; its glyphs are the
            # 300 dpi fonts' at their 300 dpi places, where the 600 dpi page's
            # glyphs are drawn at 300 dpi.
            for pdf, prefix, dpi, options in (
                    ("fv300.pdf", "at300", SIZE_300_DPI, ["-aa", "no", "-aaVector", "no"]),
                    ("fv.pdf", "at600", 300, [])):
                run(["pdftoppm", "-r", "%.6f" % dpi, "-f", str(page), "-l", str(page),
                     "-singlefile"] + options + [pdf, prefix], env, directory)
            exact = read_ppm(os.path.join(directory, "at300.ppm"))
            fine = read_ppm(os.path.join(directory, "at600.ppm"))
            h, w = min(window.shape[0], exact.shape[0]), min(window.shape[1], exact.shape[1])
            differing += int((window[:h, :w] != exact[:h, :w]).any(axis=-1).sum())
            h, w = min(window.shape[0], fine.shape[0]), min(window.shape[1], fine.shape[1])
            ours_ink, fine_ink = ink(window[:h, :w]), ink(fine[:h, :w])
            # The 600 dpi page lies where its own pixels put it: the shift
            # that matches most ink is counted, and the ink compared there.
            shift = min(((dy, dx) for dy in range(-2, 3) for dx in range(-2, 3)),
                        key=lambda d: int((numpy.roll(fine_ink, d, (0, 1)) ^ ours_ink).sum()))
            shifts[shift] = shifts.get(shift, 0) + 1
            fine_ink = numpy.roll(fine_ink, shift, (0, 1))
            ink_total += int(ours_ink.sum())
            missing_ours += missing_within_one_pixel(ours_ink, fine_ink)
            missing_theirs += missing_within_one_pixel(fine_ink, ours_ink)

        load = os.getloadavg()[0]
        print("The amsmath test, %d pages; %d cores, load average %.1f; medians of %d runs\n"
              % (pages, os.cpu_count(), load, args.runs))
        print("%-16s %10s %8s %12s %8s" % ("", "time (s)", "ratio", "size (B)", "ratio"))
        for name in ("ours", "dvipdfmx", "dvips + ps2pdf"):
            print("%-16s %10.3f %8.2f %12d %8.2f" % (name, medians[name],
                                                      medians["ours"] / medians[name],
                                                      sizes[name], sizes["ours"] / sizes[name]))
        print("goals against dvipdfmx: time %s (%.2f), size %s (%.2f)" % (
            "met" if medians["ours"] / medians["dvipdfmx"] <= GOALS["time"] else "NOT met",
            GOALS["time"],
            "met" if sizes["ours"] / sizes["dvipdfmx"] <= GOALS["size"] else "NOT met",
            GOALS["size"]))
        print("\nfonts: %d Type 3, %d others" % (type3, other_fonts))
        for name, a, b, recall, precision in text_rows:
            print("text, %-26s %d words of --text, %d of pdftotext, recall %.4f, precision %.4f"
                  % (name + ":", a, b, recall, precision))
        print("pixels, PDF at Size 300dpi against the window: %d differ" % differing)
        print("pixels, 600 dpi PDF at 300 dpi, shifted by (rows, columns) %s: of %d inked in "
              "the window, %d have no ink within one pixel in the PDF's, and %d of the PDF's "
              "none in the window's" % (shifts, ink_total, missing_ours, missing_theirs))
    finally:
        if args.keep:
            print("kept %s" % directory, file=sys.stderr)
        else:
            shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()

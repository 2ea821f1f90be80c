#!/usr/bin/env python3
"""Foliovue side by side with dvipng, xdvi, dvipdfmx and dvips + ps2pdf, in one run, as ratios.

Every figure is foliovue's median over several runs divided by the peer's
median over as many runs, the two taken in turn so that the machine's load
falls on both alike. Both tools read the same PK files, made here with
METAFONT and gftopk (mode cx) in a scratch directory, and nothing of the
machine's own TeX trees is written.

Jobs, for a fixture document (basic, 3 pages) and the bundled LaTeX document
(bench/documents/mathbook.tex: amsmath, 48 fonts, 42 pages):
  one page to PNG at 100 dpi     foliovue-render vs dvipng -D 100 -p =N -l =N
  every page to PNG at 100 dpi   one renderer run (--jobs the cores, and 1) vs one
                                 dvipng run
  every page at 300 dpi          the same with --size 300dpi --client 2400x3300 vs
                                 dvipng -D 300
  every page to PDF             one renderer run, -o out.pdf (letter pages, glyphs at
                                 600 dpi), vs dvipdfmx and vs dvips + ps2pdf of the same
                                 DVI file: time and file size, and the peak memory
                                 beside dvipdfmx
  warm repaint / memset          the Google Benchmark pair in one benchmark run
  window, first page drawn       foliovue under Xvfb vs xdvi.bin, ink stable (as a new
                                 profile shows it, smooth, and with smooth=0)
  peak memory, one page          foliovue-render vs dvipng (maximum resident set)
and the batch's scaling over --jobs 1 to the machine's cores.

Needs the build (tools/test.sh or cmake) and the reference tools: dvipng,
xdvi.bin (texlive-binaries), Xvfb, latex, mf, gftopk, dvitype, GNU time, cc
and libX11 headers (tools/setup.sh --bench installs them).

  python3 bench/peers.py [--build DIR] [--runs N] [--keep] [--rows R,...]
                         [--scaling N,...]

--rows runs only the named groups of figures (one, all100, all300, pdf,
memory, repaint, window, scaling); --scaling gives the --jobs counts of the scaling
table (default 1, 2, 4, 8 and the cores).
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE_DVI = os.path.join(ROOT, "tests/data/fixtures/dvi/basic.dvi")
LATEX_SOURCE = os.path.join(ROOT, "bench/documents/mathbook.tex")
INK_WATCH_SOURCE = os.path.join(ROOT, "bench/ink_watch.c")

# Directory of the Size item and the resolution METAFONT makes its fonts at:
# the viewer's directory 100 holds fonts of 100.469393 dpi (200 times the
# magnification table's entry), directory 300 fonts of 300 dpi.
PK_SIZES = {100: 100.469393, 300: 300.0}
# Paper's fonts, which both tools ask of kpathsea (kpse/dpi600), made only for
# the PDF row.
PDF_DPI = 600
PDF_PK_SIZES = {PDF_DPI: float(PDF_DPI)}
MF_BASE_DPI = 300.0  # mode cx
CLIENT_100 = "800x1100"
CLIENT_300 = "2400x3300"
SCREEN = (1280, 1400)
INK_QUIET_MS = 400
INK_TIMEOUT_MS = 20000
NO_DISPLAY = 2  # ink_watch's status when it cannot open the display
DISPLAY_TRIES = 50
SERVER_TRIES = 3
DISPLAY_WAIT_S = 0.1
PARALLEL_FONTS = 6
ROW_GROUPS = ["one", "all100", "all300", "pdf", "memory", "repaint", "window", "scaling"]
PEER_TOOLS = ["dvipng", "xdvi.bin", "Xvfb", "latex", "mf", "gftopk", "dvitype", "cc", "dvipdfmx",
              "dvips", "ps2pdf"]
GNU_TIME = "/usr/bin/time"
# dvipng on the PK files themselves: no FreeType, and no subsampling (which
# would ask for fonts at four times the resolution).
DVIPNG_PAGE = "8in,11in"


def dvipng(dpi, *options, paper=DVIPNG_PAGE):
    """dvipng at `dpi` on a page of `paper`: -D comes first, since dvipng
    turns -T into pixels at the resolution in force when it reads it."""
    return (["dvipng", "-q", "--freetype0", "-Q", "1", "-D", str(dpi), "-T", paper, "-O",
             "0in,0in"] + list(options))


def png_size(path):
    """A PNG's width and height: the big-endian words at bytes 16 and 20."""
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def fail(message):
    sys.exit("peers.py: " + message)


def run(command, env=None, cwd=None, quiet=True):
    result = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        fail("%s failed (%d):\n%s%s" % (" ".join(command), result.returncode,
                                        result.stdout[-2000:], result.stderr[-2000:]))
    if not quiet:
        sys.stderr.write(result.stderr)
    return result.stdout


class Times:
    """Wall-clock and processor seconds of one run (the processor's: user and
    system time of the process and its children, steadier on a busy machine)."""

    def __init__(self, wall, cpu):
        self.wall, self.cpu = wall, cpu


def timed(command, env, cwd):
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    errors = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        fail("%s failed (%d):\n%s" % (" ".join(command), child.returncode, errors[-2000:]))
    return Times(wall, usage.ru_utime + usage.ru_stime)


def peak_kilobytes(command, env, cwd):
    result = subprocess.run([GNU_TIME, "-f", "PEAK %M"] + command, env=env, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        fail("%s failed:\n%s" % (" ".join(command), result.stderr[-2000:]))
    return int(re.findall(r"PEAK (\d+)", result.stderr)[-1])


def in_turn(runs, first, second):
    """Runs first() and second() in turn, `runs` times; the two medians (of
    Times, each field on its own, when the runs give Times)."""
    a, b = [], []
    for _ in range(runs):
        a.append(first())
        b.append(second())
    if isinstance(a[0], Times):
        return (Times(statistics.median(t.wall for t in a), statistics.median(t.cpu for t in a)),
                Times(statistics.median(t.wall for t in b), statistics.median(t.cpu for t in b)))
    return statistics.median(a), statistics.median(b)


class Scratch:
    """The scratch TeX set-up: documents, PK trees, profiles, environment."""

    def __init__(self, directory):
        self.dir = directory
        self.pk = os.path.join(directory, "pk")  # the viewer's layout: pk/<dir>/<font>.pk
        self.kpse = os.path.join(directory, "kpse")  # kpathsea's: kpse/dpi<dpi>/<font>.pk
        self.out = os.path.join(directory, "out")
        os.makedirs(self.out)
        self.env = dict(os.environ)
        self.env.update({
            "TEXMFVAR": os.path.join(directory, "texmf-var"),
            "VARTEXFONTS": os.path.join(directory, "varfonts"),
            "PKFONTS": self.kpse + "//",
            "MKTEXPK": "0",  # the peers find our fonts or none
            "FOLIOVUE_INI": os.path.join(directory, "foliovue.ini"),
            "XDG_RUNTIME_DIR": os.path.join(directory, "runtime"),
            "XDG_CONFIG_HOME": os.path.join(directory, "config"),
        })
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        open(os.path.join(directory, "fonts.sub"), "w").close()
        with open(self.env["FOLIOVUE_INI"], "w") as ini:
            ini.write("[foliovue]\nfontpath=%s/\nsubfile=%s/fonts.sub\n" % (self.pk, directory))

    def tex_env(self):
        """The environment with the TeX installation allowed (MKTEXPK=0 turns it
        off in foliovue): kpathsea finds the fonts made here, and anything it
        lacked would be made in the scratch cache, which check_nothing_made
        rules out."""
        env = dict(self.env)
        del env["MKTEXPK"]
        return env

    def check_nothing_made(self):
        made = [os.path.join(d, f) for d, _, files in os.walk(self.env["VARTEXFONTS"])
                for f in files if f.endswith("pk")]
        if made:
            fail("fonts had to be made during the run: %s" % " ".join(made[:5]))

    def one_bit_profile(self):
        """A copy of the profile with smooth text off."""
        path = os.path.join(self.dir, "foliovue-one-bit.ini")
        with open(self.env["FOLIOVUE_INI"]) as ini, open(path, "w") as copy:
            copy.write(ini.read().rstrip("\n") + "\nsmooth=0\n")
        return path

    def latex(self):
        for _ in range(2):  # the second run settles nothing here, but LaTeX users expect it
            run(["latex", "-interaction=nonstopmode", "-output-directory", self.dir,
                 LATEX_SOURCE], env=self.env, cwd=self.dir)
        return os.path.join(self.dir, "mathbook.dvi")

    def make_fonts(self, documents, sizes):
        fonts = set()
        for dvi in documents:
            fonts |= set(re.findall(r"^Font \d+: (\w+)", run(["dvitype", dvi], env=self.env),
                                    re.M))
        jobs = [(font, d, dpi) for font in sorted(fonts) for d, dpi in sizes.items()]
        with concurrent.futures.ThreadPoolExecutor(PARALLEL_FONTS) as pool:
            list(pool.map(lambda job: self.make_font(*job), jobs))
        for d in sizes:
            os.symlink(os.path.join(self.pk, str(d)), os.path.join(self.kpse, "dpi%d" % d))
        return sorted(fonts)

    def make_font(self, font, directory, dpi):
        work = tempfile.mkdtemp(dir=self.dir, prefix="mf-")
        mag = "%.10f" % (dpi / MF_BASE_DPI)
        # METAFONT ends with status 1 after mere warnings (e.g. strange paths in
        # cmss); what counts is the font it wrote.
        gf = "%s.%dgf" % (font, round(dpi))
        subprocess.run(["mf", "\\mode:=cx; mag:=%s; batchmode; input %s" % (mag, font)],
                       env=self.env, cwd=work, stdout=subprocess.DEVNULL)
        if not os.path.exists(os.path.join(work, gf)):
            fail("METAFONT made no %s; see %s" % (gf, os.path.join(work, font + ".log")))
        target = os.path.join(self.pk, str(directory))
        os.makedirs(target, exist_ok=True)
        os.makedirs(self.kpse, exist_ok=True)
        run(["gftopk", gf, os.path.join(target, font + ".pk")],
            env=self.env, cwd=work)
        shutil.rmtree(work)


def page_count(dvi, env):
    return int(re.search(r"maxstackdepth=\d+, totalpages=(\d+)", run(["dvitype", dvi], env=env))
               .group(1))


def check_fonts_found(render, documents, env, out):
    """Each tool draws every page once and complains of no missing font."""
    for dvi in documents:
        loud_dvipng = [a for a in dvipng(100, "-o", "check%d.png", dvi) if a != "-q"]
        for command in ([render, "--pages", "all", "-o", "check%d.png", dvi], loud_dvipng):
            result = subprocess.run(command, env=env, cwd=out, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True)
            if result.returncode != 0 or re.search(r"not found|[Ww]arning", result.stdout):
                fail("%s does not draw cleanly:\n%s" % (" ".join(command),
                                                         result.stdout[-2000:]))


def check_dvipng_page_size(documents, env, out):
    """dvipng draws the whole page at every resolution measured, as we do."""
    dvi = next(iter(documents))
    for dpi in (100, 300):
        run(dvipng(dpi, "-p", "=1", "-l", "=1", "-o", "size%d.png", dvi), env=env, cwd=out)
        want = (8 * dpi, 11 * dpi)
        got = png_size(os.path.join(out, "size1.png"))
        if got != want:
            fail("dvipng drew %dx%d pixels at %d dpi, not %dx%d" % (got + (dpi,) + want))


def benchmark_medians(build, runs):
    out = run([os.path.join(build, "bench/foliovue_bench"),
               "--benchmark_filter=^BM_(WarmRepaint|MemsetClient)$",
               "--benchmark_repetitions=%d" % max(runs, 5), "--benchmark_format=json"])
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"]
    return medians["BM_WarmRepaint"], medians["BM_MemsetClient"]


class Display:
    """An Xvfb of our own with a white root, so that only ink changes the screen."""

    def __init__(self, scratch):
        self.watch = os.path.join(scratch.dir, "ink_watch")
        run(["cc", "-O2", "-o", self.watch, INK_WATCH_SOURCE, "-lX11"])
        self.log = os.path.join(scratch.dir, "xvfb.log")
        self.server = None
        for _ in range(SERVER_TRIES):
            if self.start(scratch):
                return
        fail("Xvfb takes no connection; see %s" % self.log)

    def start(self, scratch):
        """One server; False when it takes no connection in time."""
        if self.server:
            self.close()
        read, write = os.pipe()
        with open(self.log, "a") as log:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN, "-wr", "-noreset",
                 "-nolisten", "tcp"], pass_fds=(write,), stderr=log)
        os.close(write)
        number = os.read(read, 64).decode().strip()
        os.close(read)
        self.env = dict(scratch.env, DISPLAY=":" + number, QT_QPA_PLATFORM="xcb")
        # The server may take connections a little after it named its display.
        for _ in range(DISPLAY_TRIES):
            if not number or self.server.poll() is not None:
                return False
            probe = subprocess.run([self.watch, "0", "1", "1", "1", "--", "true"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if probe.returncode != NO_DISPLAY:
                return True
            time.sleep(DISPLAY_WAIT_S)
        return False

    def ink_time(self, command, cwd, env=None):
        result = subprocess.run([self.watch, str(INK_QUIET_MS), str(INK_TIMEOUT_MS),
                                 str(SCREEN[0]), str(SCREEN[1]), "--"] + command,
                                env=dict(self.env, **(env or {})),
                                cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0 or re.search(r"(?i)can't find|not found", result.stderr):
            fail("%s did not draw its first page cleanly:\n%s" % (" ".join(command),
                                                                   result.stderr[-2000:]))
        return float(result.stdout.strip()) / 1000.0

    def close(self):
        self.server.terminate()
        self.server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=7, help="runs of each tool per figure")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory")
    parser.add_argument("--rows", default=",".join(ROW_GROUPS),
                        help="groups of figures to measure: " + ", ".join(ROW_GROUPS))
    parser.add_argument("--scaling", default="",
                        help="--jobs counts of the scaling table, e.g. 1,2,4,8,15")
    args = parser.parse_args()
    wanted = set(args.rows.split(","))
    if not wanted <= set(ROW_GROUPS):
        fail("--rows takes %s, not %s" % (", ".join(ROW_GROUPS), args.rows))
    args.build = os.path.abspath(args.build)  # the tools run in the scratch directory

    missing = [t for t in PEER_TOOLS if shutil.which(t) is None]
    if not os.path.exists(GNU_TIME):
        missing.append(GNU_TIME)
    if missing:
        fail("missing: %s (bash tools/setup.sh --bench installs them)" % " ".join(missing))
    render = os.path.join(args.build, "foliovue-render")
    viewer = os.path.join(args.build, "foliovue")
    for program in (render, viewer, os.path.join(args.build, "bench/foliovue_bench")):
        if not os.path.exists(program):
            fail("%s is not built" % program)

    directory = tempfile.mkdtemp(prefix="foliovue-peers-")
    scratch = Scratch(directory)
    display = None
    try:
        print("setting up in %s ..." % directory, file=sys.stderr)
        latex_dvi = scratch.latex()
        documents = {"basic (fixture)": FIXTURE_DVI, "mathbook (LaTeX)": latex_dvi}
        sizes = {**PK_SIZES, **(PDF_PK_SIZES if "pdf" in wanted else {})}
        fonts = scratch.make_fonts(documents.values(), sizes)
        env, out = scratch.env, scratch.out
        check_fonts_found(render, documents.values(), env, out)
        check_dvipng_page_size(documents.values(), env, out)
        display = Display(scratch) if "window" in wanted else None
        cores = os.cpu_count()
        rows = []

        def fv(*options):
            return lambda dvi: timed([render, "-q"] + list(options) + [dvi], env, out)

        def dp(dpi, *options):
            return lambda dvi: timed(dvipng(dpi, *options, dvi), env, out)

        for name, dvi in documents.items():
            pages = page_count(dvi, env)
            page = str(min(2, pages))
            if "one" in wanted:
                a, b = in_turn(args.runs,
                               lambda: fv("--pages", page, "-o", "fv.png")(dvi),
                               lambda: dp(100, "-p", "=" + page, "-l", "=" + page,
                                          "-o", "dp%d.png")(dvi))
                rows.append(("one page to PNG at 100 dpi", name, a, b, 0.5))
            # One renderer run as a user starts it (its pages shared among the
            # cores), and one process alone, each against one dvipng run.
            batches = [("the default --jobs (%d)" % max(1, min(cores, pages // 4)), []),
                       ("--jobs 1", ["--jobs", "1"])]
            for label, flags in batches if "all100" in wanted else ():
                a, b = in_turn(args.runs,
                               lambda: fv(*flags, "--pages", "all", "-o", "fv%d.png")(dvi),
                               lambda: dp(100, "-o", "dp%d.png")(dvi))
                rows.append(("all %d pages at 100 dpi, %s" % (pages, label), name, a, b, 1 / 3))
            for label, flags in batches if "all300" in wanted else ():
                a, b = in_turn(args.runs,
                               lambda: fv(*flags, "--size", "300dpi", "--client", CLIENT_300,
                                          "--pages", "all", "-o", "fv%d.png")(dvi),
                               lambda: dp(300, "-o", "dp%d.png")(dvi))
                rows.append(("all %d pages at 300 dpi, %s" % (pages, label), name, a, b, 0.5))
            if "pdf" in wanted:
                # The same DVI file to PDF by the tools TeX users run for it:
                # dvipdfmx, and dvips then ps2pdf (Type 1 fonts of the TeX
                # installation, letter paper as ours).
                tex_env = scratch.tex_env()
                pdf = [render, "-q", "-o", "fv.pdf", "--pages", "all", dvi]
                peers = (("dvipdfmx", ["dvipdfmx", "-q", "-o", "dm.pdf", dvi], "dm.pdf"),
                         ("dvips + ps2pdf", ["sh", "-c", 'dvips -q -o dv.ps "$1" && ps2pdf dv.ps dv.pdf',
                                             "sh", dvi], "dv.pdf"))
                for command in [pdf] + [p[1] for p in peers]:  # warm-up: the files read once
                    timed(command, tex_env, out)
                scratch.check_nothing_made()
                for peer, command, made in peers:
                    a, b = in_turn(args.runs, lambda: timed(pdf, tex_env, out),
                                   lambda: timed(command, tex_env, out))
                    rows.append(("all %d pages to PDF (600 dpi), vs %s" % (pages, peer), name, a, b,
                                 1.0))
                    rows.append(("PDF file size vs %s (bytes)" % peer, name,
                                 os.path.getsize(os.path.join(out, "fv.pdf")),
                                 os.path.getsize(os.path.join(out, made)), 2.0))
                a, b = in_turn(3, lambda: peak_kilobytes(pdf, tex_env, out),
                               lambda: peak_kilobytes(peers[0][1], tex_env, out))
                rows.append(("peak memory, PDF vs dvipdfmx (kB)", name, a, b, 1.0))
            if "memory" not in wanted:
                continue
            a = statistics.median(
                peak_kilobytes([render, "-q", "--pages", page, "-o", "fv.png", dvi], env, out)
                for _ in range(3))
            b = statistics.median(
                peak_kilobytes(dvipng(100, "-p", "=" + page, "-l", "=" + page, "-o",
                                      "dp%d.png", dvi), env, out) for _ in range(3))
            rows.append(("peak memory, one page at 100 dpi (kB)", name, a, b, 1.0))

        if "repaint" in wanted:
            repaint, memset = benchmark_medians(args.build, args.runs)
            rows.append(("warm repaint vs memset of the client (us)", "basic page 2", repaint,
                         memset, 2.0))

        # As a new profile shows it (smooth text, from the 300 dpi files), and
        # one bit per pixel from the very files xdvi draws.
        window_rows = (("window: first page drawn, ink stable", None),
                       ("window: one bit per pixel, smooth=0",
                        {"FOLIOVUE_INI": scratch.one_bit_profile()}))
        for job, viewer_env in window_rows if "window" in wanted else ():
            for name, dvi in documents.items():
                a, b = in_turn(args.runs, lambda: display.ink_time([viewer, dvi], out, viewer_env),
                               lambda: display.ink_time(
                                   ["xdvi.bin", "-noghostscript", "-notype1fonts", "-nomakepk",
                                    "-p", "100", "-s", "1", "-geometry", "820x1120+0+0", dvi],
                                   out))
                rows.append((job, name, a, b, 0.6))

        scaling = []
        pages = page_count(latex_dvi, env)
        base = None
        counts = ([int(n) for n in args.scaling.split(",")] if args.scaling else
                  sorted({1, 2, 4, 8, cores}))
        for jobs in counts if "scaling" in wanted else ():
            t = statistics.median(
                fv("--jobs", str(jobs), "--pages", "all", "-o", "fv%d.png")(latex_dvi).wall
                for _ in range(max(3, args.runs // 2)))
            base = base or t
            scaling.append((jobs, t, base / t))

        print("\nFoliovue / peer, medians of %d runs each, %d cores, %d fonts made "
              "(PK, mode cx)\n" % (args.runs, cores, len(fonts)))
        print("Wall-clock ratios decide the goals; beside them the ratio of processor time\n"
              "(user and system time of each tool's processes), as the machine is shared.\n")
        print("%-44s %-18s %10s %10s %7s %6s %-8s %7s" % ("job", "document", "foliovue", "peer",
                                                       "ratio", "goal", "", "cpu"))
        for job, document, a, b, goal in rows:
            cpu = ""
            if isinstance(a, Times):
                cpu = "%7.2f" % (a.cpu / b.cpu) if b.cpu > 0 else "    -"
                a, b = a.wall, b.wall
            unit = "" if "(" in job else "s"
            print("%-44s %-18s %9.4g%1s %9.4g%1s %7.2f %6s %-8s %s" % (
                job, document, a, unit, b, unit, a / b, "%.2f" % goal,
                "met" if a / b <= goal else "NOT met", cpu))
        if scaling:
            print("\nBatch of all %d pages of mathbook at 100 dpi over --jobs:" % pages)
        for jobs, t, speedup in scaling:
            print("  --jobs %-3d %7.3f s   %5.2f times one process" % (jobs, t, speedup))
    finally:
        if display:
            display.close()
        if args.keep:
            print("kept %s" % directory, file=sys.stderr)
        else:
            shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()

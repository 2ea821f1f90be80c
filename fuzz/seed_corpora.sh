#!/bin/sh
# Makes the seed corpora of the harnesses from the test fixtures:
#   fuzz/seed_corpora.sh OUT   ->  OUT/dvi_document, OUT/pk_font, ...
set -eu
out=${1:?usage: seed_corpora.sh OUT}
fixtures=$(dirname "$0")/../tests/data/fixtures
mkdir -p "$out/dvi_document" "$out/dvi_reload" "$out/pk_font" "$out/font_substitution" "$out/profile" \
    "$out/tex_metrics" "$out/page_list" "$out/special_table" "$out/figure_specials" "$out/transform_specials" "$out/encoding_files" \
    "$out/postscript_specials" "$out/postscript_answers" "$out/ghostscript_report" \
    "$out/font_map" "$out/outline_font" "$out/outline_specials"
# A DVI seed is one Size byte and the file; three Sizes per document. The
# LaTeX documents bring colour, link and source specials.
for dvi in "$fixtures"/dvi/*.dvi "$fixtures"/../latex/*.dvi; do
    name=$(basename "$dvi" .dvi)
    for size in 0 5 17; do
        { printf "\\$(printf %03o "$size")"; cat "$dvi"; } > "$out/dvi_document/$name-$size"
    done
    # The new version of a shown document: the same seeds.
    cp "$out/dvi_document/$name-5" "$out/dvi_reload/$name-5"
done
# The damaged files the tests keep as regressions, at Size 100dpi.
regressions=$(dirname "$0")/../tests/data/regressions
for dvi in "$regressions"/dvi/*.dvi; do
    { printf '\012'; cat "$dvi"; } > "$out/dvi_document/regression-$(basename "$dvi" .dvi)"
done
for pk in "$regressions"/pk/*.pk; do
    cp "$pk" "$out/pk_font/regression-$(basename "$pk")"
done
for pk in 100/cmr10 100/cmbx10 300/cmr10 40/cmr10 1178/cmti10; do
    [ -f "$fixtures/pk/$pk.pk" ] && cp "$fixtures/pk/$pk.pk" "$out/pk_font/$(echo "$pk" | tr / -)"
done
cp "$fixtures/fonts.sub" "$out/font_substitution/fonts.sub"
printf '[foliovue]\nsubfile=/usr/share/foliovue/fonts.sub\nfontpath=/usr/share/foliovue/pk/\nparams=5 1.0 1.0\n' \
    > "$out/profile/foliovue.ini"
printf '; comment\r\n[other]\r\nkey = value\r\n[FOLIOVUE]\r\nPARAMS=1\r\n' > "$out/profile/crlf.ini"
cp "$fixtures/../texfonts/fvtwo.vf" "$fixtures/../texfonts/fvtwo.tfm" "$out/tex_metrics/"
printf '1-41\npage%%03d.png' > "$out/page_list/range"
printf '3,5,9-12,7-\nout-%%d-%%%%.png' > "$out/page_list/mixed"
printf 'all\nplain.png' > "$out/page_list/all"
# Special seeds: the colour and link specials that xcolor and hyperref write.
printf 'color push rgb 1 0 0\0color push cmyk 0 0 1 0\0color pop\0background gray 0.5\0color Red\0color pop' \
    > "$out/special_table/colour"
printf 'html:<a href="#far">\0html:<a name="far">\0html:</a>\0html:</a>' > "$out/special_table/hypertex"
printf 'ps:SDict begin H.S end\0ps:SDict begin 14 H.L end\0ps:SDict begin [/Subtype /Link/Dest (far) cvn H.B /ANN pdfmark end\0ps:SDict begin [/View [/XYZ H.V]/Dest (far) cvn /DEST pdfmark end\0ps:SDict begin [/Action <</Subtype/URI/URI(https://example.org/a\\040b)>>/Subtype /Link H.B /ANN pdfmark end' \
    > "$out/special_table/dvips"
# Figure specials as graphicx and the epsf macros write them.
printf 'PSfile="plot.eps" llx=0 lly=0 urx=144 ury=72 rwi=1440 ' > "$out/figure_specials/graphicx"
printf 'psfile=plot.eps llx=0 lly=0 urx=144 ury=72 hscale=50 vscale=50' > "$out/figure_specials/epsf"
printf 'PSfile="a b.eps" llx=-10.5 lly=3 urx=20 ury=40 rwi=100 rhi=200 clip' > "$out/figure_specials/both"
printf '%% 8r\n/TeXBase1Encoding [ /.notdef /A /f_i /uni00E9 /u1F600 /a.sc ] def\n' \
    > "$out/encoding_files/enc"
printf 'ptmr8r NimbusRomNo9L-Regu " TeXBase1Encoding ReEncodeFont " <8r.enc <utmr8a.pfb\n' \
    > "$out/encoding_files/map"
printf '# list\nA;0041\nDelta;2206,0394\nSS;0053 0053\nfi;FB01\n' > "$out/encoding_files/glyphlist"
# Transformation seeds: what graphicx writes for dvips, and a raw special.
printf 'ps: gsave currentpoint currentpoint translate 90 neg rotate neg exch neg exch translate' \
    > "$out/transform_specials/rotate"
printf 'ps: currentpoint grestore moveto' > "$out/transform_specials/restore"
printf 'ps: currentpoint currentpoint translate -1 1 scale neg exch neg exch translate' \
    > "$out/transform_specials/reflect"
printf 'ps: currentpoint currentpoint translate 1 4.96985 div 1 4.96985 div scale neg exch neg exch translate' \
    > "$out/transform_specials/unscale"
printf '" 0 0 moveto (raw) show' > "$out/transform_specials/literal"
# PostScript layer seeds: what pgf and PSTricks write for dvips, and the
# probes' answers of a page with two specials.
printf 'ps: \0ps::[begin]\0ps:: pgfo\0color push rgb 1 0 0\0ps:: 0 0 moveto pgfstr\0color pop\0ps::[end]\0" tx@Dict begin STP end\0! /pgfsc{}bind def\0header=pstricks.pro' \
    > "$out/postscript_specials/pgf"
printf '%%%%FolioVueMatrix 0 1.0 0.0 0.0 1.0 0.0 0.0\n%%%%FolioVueMatrix 1 0.8944 0.4472 -0.4472 0.8944 56.06 28.03\nError: /undefined\n%%%%FolioVueMatrix 2 1.0 0.0 0.0 1.0 1.0e-05 -3.5\n' \
    > "$out/postscript_answers/two"
# Ghostscript's bbox report, after a figure's own output.
printf '\100\100(printed) %%%%BoundingBox: 0 0 900 450\n%%%%HiResBoundingBox: 0.000000 0.000000 900.000000 450.000000\n' \
    > "$out/ghostscript_report/bbox"
# Map lines as updmap writes them; outline fonts of the TeX installation, when
# there is one, at 10 and 120 points (the size byte) and upright or slanted.
cp "$out/encoding_files/map" "$out/font_map/map"
printf 'ec-lmr10 LMRoman10-Regular " enclmec ReEncodeFont " <lm-ec.enc <lmr10.pfb\nptmro8r NimbusRomNo9L-Regu " .167 SlantFont TeXBase1Encoding ReEncodeFont " <8r.enc <utmr8a.pfb\npplrre8r URWPalladioL-Roma " 1.2 ExtendFont " <[8r.enc <<uplr8a.pfa\n' \
    > "$out/font_map/updmap"
for font in lmr10.pfb utmr8a.pfb lmroman10-regular.otf; do
    file=$(kpsewhich "$font" 2>/dev/null) || continue
    { printf '\005\200'; cat "$file"; } > "$out/outline_font/$font-10"
    { printf '\073\240'; cat "$file"; } > "$out/outline_font/$font-120"
done
# Bookmarks as hyperref's dvips driver writes them, nested, closed and in UTF-16.
printf 'ps:SDict begin [/Count -2/Dest (section.1) cvn/Title (\\376\\377\\000G\\000o) /OUT pdfmark end\0ps:SDict begin [/Count 1/Dest (s.2) cvn/Title (Caf\\351) /OUT pdfmark end\0ps:SDict begin [/Count -0/Dest /x/Title <FEFF00E9> /OUT pdfmark end' \
    > "$out/outline_specials/bookmarks"

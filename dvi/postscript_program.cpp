#include "dvi/postscript_program.h"

#include <cstdio>

namespace {

// TeX's scaled points per big point, as dvips counts the paper for @start.
constexpr double sp_per_bp = 65781.76;

// Defined before the prologues, in userdict, bound so that a document that
// redefines an operator does not change what it writes.
std::string probe_procedure() {
    std::string s =
        "/FolioVueProbeFile (%stderr) (w) file def\n"
        "/FolioVueProbeText 64 string def\n"
        "/FolioVueProbe { FolioVueProbeFile (\\n";
    s += probe_tag;
    s += " ) writestring FolioVueProbeFile exch FolioVueProbeText cvs writestring "
         "matrix currentmatrix { FolioVueProbeFile ( ) writestring "
         "FolioVueProbeFile exch FolioVueProbeText cvs writestring } forall "
         "FolioVueProbeFile (\\n) writestring FolioVueProbeFile flushfile } bind def\n";
    return s;
}

void add_number(std::string& out, long long n) {
    out += std::to_string(n);
    out += ' ';
}

}  // namespace

std::string postscript_of(const page_program& page) {
    std::string out = "%!PS-Adobe-2.0\n";
    out += probe_procedure();
    for (const std::string& prologue : page.prologues) {
        out += prologue;
        out += "\n";
    }
    if (!page.literal_headers.empty()) {
        out += "TeXDict begin @defspecial\n";
        for (const std::string& header : page.literal_headers) {
            out += header;
            out += "\n";
        }
        out += "@fedspecial end\n";
    }
    char start[256];
    std::snprintf(start, sizeof start,
                  "TeXDict begin %.0f %.0f %d %.6g %.6g (page.dvi) @start end\n",
                  page.paper_width_bp * sp_per_bp, page.paper_height_bp * sp_per_bp,
                  static_cast<int>(page.magnification), page.dots_per_inch, page.dots_per_inch);
    out += start;
    out += "TeXDict begin ";
    add_number(out, page.page_number);
    add_number(out, page.page_ordinal - 1);
    out += "bop 0 FolioVueProbe\n";
    if (!page.colour_at_start.empty()) out += page.colour_at_start + "\n";
    for (const placed_code& s : page.specials) {
        if (s.at_current_point) {
            add_number(out, s.x);
            add_number(out, s.y);
            out += "a\n";
        }
        out += s.code;
        // A special that ends in a comment must not swallow the probe.
        out += "\n";
        add_number(out, s.special);
        out += "FolioVueProbe\n";
    }
    out += "eop end\n";
    return out;
}

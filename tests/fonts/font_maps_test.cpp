// Lines of pdfTeX's and dvips's font maps: the outline file, the encoding
// file and the shape changes of each, from the forms updmap writes and from
// damaged lines.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fonts/font_maps.h"

namespace {

// Parses single map lines with parse_font_map_line and whole maps with parse_font_map, and
// compares the entries they give. MapLine pairs a line with the fields expected of its entry;
// where no entry is expected, the other fields are not looked at. The two tests of whole maps
// check what a single line cannot show: which lines are skipped and which of two entries with the
// same name stays.
struct MapLine {
    const char* line;
    const char* tfm_name;  // nullptr: no entry
    const char* encoding_file;
    const char* font_file;
    double slant, extend;
};

TEST(FontMaps, LinesGiveTheirFilesSlantAndExtension) {
    // Files ending in .enc are expected as the encoding and the others as the font, whether marked
    // <, <[ or <<. Slant and extension come from the number before SlantFont or ExtendFont inside
    // the quotes; a value out of bounds or not a number leaves the defaults, 0 and 1.
    const MapLine lines[] = {
        {"ec-lmr10 LMRoman10-Regular \" enclmec ReEncodeFont \" <lm-ec.enc <lmr10.pfb", "ec-lmr10",
         "lm-ec.enc", "lmr10.pfb", 0, 1},
        {"sfrm1000 SFRM1000 \" T1Encoding ReEncodeFont \" <[cm-super-t1.enc <sfrm1000.pfb",
         "sfrm1000", "cm-super-t1.enc", "sfrm1000.pfb", 0, 1},
        {"ptmro8r NimbusRomNo9L-Regu \" .167 SlantFont TeXBase1Encoding ReEncodeFont \" <8r.enc "
         "<utmr8a.pfb",
         "ptmro8r", "8r.enc", "utmr8a.pfb", 0.167, 1},
        {"pplrre8r URWPalladioL-Roma \" 1.2 ExtendFont TeXBase1Encoding ReEncodeFont \" <8r.enc "
         "<<uplr8a.pfa",
         "pplrre8r", "8r.enc", "uplr8a.pfa", 0, 1.2},
        {"cmr10 CMR10 <cmr10.pfb", "cmr10", "", "cmr10.pfb", 0, 1},
        {"cmr10 CMR10 < cmr10.pfb", "cmr10", "", "cmr10.pfb", 0, 1},            // file after a blank
        {"lmr10 LMRoman10 4 <lmr10.otf", "lmr10", "", "lmr10.otf", 0, 1},       // pdfTeX's old flags
        {"ptmr8r Times-Roman \"TeXBase1Encoding ReEncodeFont\" <8r.enc", "ptmr8r", "8r.enc", "", 0, 1},
        {"  xyz \" 9 SlantFont 0 ExtendFont", "xyz", "", "", 0, 1},   // out of bounds, unclosed
        {"xyz \" SlantFont nan ExtendFont \" <x.pfb", "xyz", "", "x.pfb", 0, 1},  // no numbers
        {"% a comment", nullptr, "", "", 0, 1},
        {"* another", nullptr, "", "", 0, 1},
        {"   \t", nullptr, "", "", 0, 1},
        {"lone <", "lone", "", "", 0, 1},
    };
    for (const MapLine& m : lines) {
        SCOPED_TRACE(m.line);
        const auto entry = parse_font_map_line(m.line);
        ASSERT_EQ(entry.has_value(), m.tfm_name != nullptr);
        if (!entry) continue;
        EXPECT_EQ(entry->tfm_name, m.tfm_name);
        EXPECT_EQ(entry->encoding_file, m.encoding_file);
        EXPECT_EQ(entry->font_file, m.font_file);
        EXPECT_DOUBLE_EQ(entry->slant, m.slant);
        EXPECT_DOUBLE_EQ(entry->extend, m.extend);
    }
}

TEST(FontMaps, TheFirstEntryOfANameIsKept) {
    // Four lines give two entries, since %b is a comment and the second a is dropped. The third
    // line ends in a carriage return and line feed and the last has no line end, yet c is still
    // read whole.
    const font_map map = parse_font_map("a A <a.pfb\n%b B <b.pfb\na Other <other.pfb\r\nc C <c.pfb");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("a").font_file, "a.pfb");
    EXPECT_EQ(map.at("c").font_file, "c.pfb");
}

TEST(FontMaps, EntriesNameTheirEncodingFiles) {
    const font_map map = parse_font_map(
        "% comment <x.enc\n"
        "ptmr8r NimbusRomNo9L-Regu \" TeXBase1Encoding ReEncodeFont \" <8r.enc <utmr8a.pfb\n"
        "ptmr8r Other <other.enc\n"
        "ec-lmr10 LMRoman10-Regular \"enclmec ReEncodeFont\" <lm-ec.enc <lmr10.pfb\n"
        "sfrm1000 SFRM1000 \" T1Encoding ReEncodeFont \" <[cm-super-t1.enc <sfrm1000.pfb\n"
        "psyr Symbol\n"
        "cmr10 CMR10 <cmr10.pfb\n"
        "open \"unterminated <q.enc\n");
    std::map<std::string, std::string> encodings;
    for (const auto& [name, entry] : map)
        if (!entry.encoding_file.empty()) encodings[name] = entry.encoding_file;
    // The whole map is compared, so an encoding wrongly found for psyr, cmr10 or the unclosed line
    // of open would show as an extra key. The outer parentheses keep the commas from splitting the
    // macro's arguments.
    EXPECT_EQ(encodings, (std::map<std::string, std::string>{{"ptmr8r", "8r.enc"},
                                                            {"ec-lmr10", "lm-ec.enc"},
                                                            {"sfrm1000", "cm-super-t1.enc"}}));
}

}  // namespace

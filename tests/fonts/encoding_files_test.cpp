// Encoding files, font maps and glyph lists as the TeX installation has them,
// and bad ones: each gives an answer, the text of glyph names by the Adobe
// Glyph List's rules.
#include <gtest/gtest.h>

#include "fonts/encoding_files.h"

namespace {

// Feeds short in-memory texts to the readers of glyph lists, glyph names and encoding vectors and
// compares the answers. The list below is shared: each test loads it into a glyph_list of its own,
// and two of them hand that list on to the lookup they check, so an entry changed here can shift
// expectations in all three tests.
const char* const glyph_list_file =
    "# a comment;0041\n"
    "A;0041\n"
    "fi;FB01\n"
    "f;0066\n"
    "i;0069\n"
    "Delta;2206,0394\n"
    "SS;0053 0053\n"
    "cwm;200C\n"
    "private;F6BE\n"
    "bad;XYZ\n"
    ";0042\n"
    "broken line\n";

TEST(EncodingFiles, GlyphListsGiveTheirFirstAlternativeAndKeepEarlierEntries) {
    glyph_list list;
    add_glyph_list("A;0391\n", list);  // an earlier list wins
    add_glyph_list(glyph_list_file, list);
    EXPECT_EQ(list.at("A"), "\u0391");
    EXPECT_EQ(list.at("Delta"), "\u2206");
    EXPECT_EQ(list.at("SS"), "SS");
    EXPECT_EQ(list.at("fi"), "fi");  // the ligature as its letters
    EXPECT_EQ(list.at("cwm"), "");
    // Counts cannot be negative, so a sum of zero shows that all three are absent: a private use
    // code, a value that is not hexadecimal and an empty name.
    EXPECT_EQ(list.count("private") + list.count("bad") + list.count(""), 0u);
}

TEST(EncodingFiles, GlyphNamesGiveTheirText) {
    glyph_list list;
    add_glyph_list(glyph_list_file, list);
    const struct {
        const char* name;
        const char* text;  // nullptr: unknown
    } cases[] = {
        {"A", "A"},        {"A.sc", "A"},       {"f_i", "fi"},         {"f_f_i.alt", "ffi"},
        {"uni00E9", "\u00E9"}, {"uni00660069", "fi"}, {"u1F600", "\U0001F600"},
        {"uniD800", nullptr}, {"u110000", nullptr}, {"uni00e9", nullptr}, {"g", nullptr},
        {"f_g", nullptr},  {".notdef", nullptr}, {"", nullptr},         {"private", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> text = text_of_glyph_name(c.name, list);
        if (c.text == nullptr) {
            // The message is evaluated only when the check fails, which is when text holds a
            // value, so the dereference is valid.
            EXPECT_FALSE(text) << *text;
        } else {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, c.text);
        }
    }
}

TEST(EncodingFiles, EncodingVectorsAndTheirTexts) {
    const std::optional<glyph_names> names = parse_encoding_file(
        "% [ /commented /out ]\n/TeXBase1Encoding [ %comment\n/.notdef/A /fi\n  /nope ] def\n");
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 256u);
    EXPECT_EQ((*names)[0], ".notdef");
    EXPECT_EQ((*names)[1], "A");
    EXPECT_EQ((*names)[2], "fi");
    // The vector names four glyphs, indices 0 to 3; the rest up to 256 are filled with empty
    // names.
    EXPECT_EQ((*names)[4], "");
    glyph_list list;
    add_glyph_list(glyph_list_file, list);
    const glyph_texts texts = texts_of_names(*names, list);
    EXPECT_EQ(texts.of(0), nullptr);
    EXPECT_STREQ(texts.of(1), "A");
    EXPECT_STREQ(texts.of(2), "fi");
    // Index 3 is /nope, which has a name but no entry in the list.
    EXPECT_EQ(texts.of(3), nullptr);
    EXPECT_EQ(texts.of(300), nullptr);

    EXPECT_FALSE(parse_encoding_file("/Name [ /a /b"));
    EXPECT_FALSE(parse_encoding_file(""));
    std::string long_vector = "[";
    for (int i = 0; i < 300; ++i) long_vector += " /a";
    EXPECT_EQ(parse_encoding_file(long_vector + "]")->size(), 256u);
}

}  // namespace

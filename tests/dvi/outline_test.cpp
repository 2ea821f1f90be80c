// hyperref's bookmarks: the strings of their titles, the pdfmark read, and
// the nesting that their counts give.
#include "dvi/outline.h"

#include <gtest/gtest.h>

#include <string>

#include "dvi/specials/outline_specials.h"
#include "dvi/specials/ps_strings.h"
#include "support/document_test.h"

namespace {

using namespace std::string_literals;

// Each text is read from offset 0, where a string opens with ( or <. The return value tells
// whether its closing delimiter was reached; << opens a dictionary, so it is refused like an
// unfinished string.
TEST(PostScriptStrings, EscapesAndHexadecimalStringsAreRead) {
    struct Case {
        std::string text;
        bool ends;
        // A std::string rather than a C string, because the expected bytes may hold zeros.
        std::string bytes;
    };
    // The literals break after \x00 because a hexadecimal escape swallows every hex digit that
    // follows: unbroken, \x00A would be the single byte 0x0A. The s suffix keeps the length,
    // without which the string would stop at its zero byte. In <4> the missing second digit counts
    // as 0, giving 0x40.
    const Case cases[] = {
        {"(plain) rest", true, "plain"},
        {"(a\\(b\\)c (nested))", true, "a(b)c (nested)"},
        {"(\\376\\377\\000A)", true, "\xFE\xFF\x00" "A"s},
        {"(\\101\\1012)", true, "AA2"},  // at most three octal digits
        {"(\\n\\r\\t\\b\\f\\\\\\q)", true, "\n\r\t\b\f\\q"},
        {"(one\\\ntwo\\\r\nthree)", true, "onetwothree"},  // continued lines
        {"(\\777)", true, "\xFF"},                          // the low eight bits
        {"<FEFF 0041>", true, "\xFE\xFF\x00" "A"s},
        {"<4>", true, "\x40"},
        {"<4G>", false, ""},
        {"(never ends", false, ""},
        {"(\\", false, ""},
        {"<<", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(read_ps_string(c.text, 0, &bytes), c.ends) << c.text;
        // After a failed read the output string is not checked, so callers should not count on its
        // content.
        if (c.ends) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

// The leading bytes choose the decoding: FE FF means big-endian UTF-16, EF BB BF means UTF-8, and
// a string with neither is PDFDocEncoding. The mark itself does not appear in the result, and what
// cannot be decoded becomes U+FFFD.
TEST(PdfText, UnicodeAndPdfDocEncodingBecomeUtf8) {
    // The surrogate pair D835 DC00 works out as 0x10000 + (0x35 << 10) + 0 = 0x1D400.
    const std::pair<std::string, std::string> cases[] = {
        {"Caf\xE9", "Caf\u00e9"},                                        // Latin-1 part
        {"\x93" "nal \x84 \x8D" "x\x8E \xA0", "\ufb01nal \u2014 \u201cx\u201d \u20ac"},
        {"\x18\x1F", "\u02d8\u02dc"},
        {"\x9F\x7F\xAD", "\ufffd\ufffd\ufffd"},                          // no character
        {"a\tb\nc", "a b c"},                                            // one line
        {"\xFE\xFF\x00" "C\x00" "a\x00\xE9"s, "Ca\u00e9"},
        {"\xFE\xFF\xD8\x35\xDC\x00"s, "\U0001d400"},    // a surrogate pair
        {"\xFE\xFF\xDC\x00\x00" "A"s, "\ufffdA"},        // a lone low half
        {"\xFE\xFF\xD8\x00"s, "\ufffd"},                  // a high half at the end
        {"\xFE\xFF\x00" "A\x00"s, "A\ufffd"},             // an odd byte
        {"\xEF\xBB\xBF" "na\xC3\xAFve \xC3", "na\u00efve \ufffd"},       // UTF-8, cut short
        {"\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80", "\ufffd\ufffd\ufffd"},  // overlong, a surrogate
        {"", ""},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(pdf_text_to_utf8(bytes), utf8) << bytes;
}

// A mark needs the opening [, complete strings and the closing /OUT pdfmark; a /DEST pdfmark is a
// link target and gives no bookmark.
TEST(OutlineSpecials, BookmarksAreRead) {
    struct Case {
        const char* text;
        bool bookmark;
        // Stays 0 when the mark has no /Count, and a number too large for 32 bits is held at
        // INT32_MAX.
        int32 count;
        const char* destination;
        int32 page;
        const char* title;
    };
    // Keys are recognised only outside strings: in the row titled "A /Count 5 /Dest (x) inside"
    // the count stays 0 and the destination empty, while the /Page 3 after the title is read.
    const Case cases[] = {
        {"ps:SDict begin [/Count -1/Dest (section.1) cvn/Title (\\376\\377\\000G\\000o) /OUT "
         "pdfmark end",
         true, -1, "section.1", 0, "Go"},
        {"ps:SDict begin [/Count 2/Dest /named/Title (Plain) /OUT pdfmark end", true, 2, "named",
         0, "Plain"},
        {"ps:SDict begin [/Count -0/Dest (section*.1) cvn/Title <FEFF00E9> /OUT pdfmark end", true,
         0, "section*.1", 0, "\u00e9"},
        {"ps:SDict begin [/Title (A /Count 5 /Dest (x) inside) /Page 3 /OUT pdfmark end", true, 0,
         "", 3, "A /Count 5 /Dest (x) inside"},
        {"ps:SDict begin [/Count 99999999999/Title (big) /OUT pdfmark end", true, INT32_MAX, "", 0,
         "big"},
        {"  ps:SDict begin [/Action <</S /GoTo>> /Title (t) /OUT pdfmark end \n", true, 0, "", 0,
         "t"},
        {"ps:SDict begin [/Count 1/Title (never ends /OUT pdfmark end", false, 0, "", 0, ""},
        {"ps:SDict begin /Count 1/Title (no array) /OUT pdfmark end", false, 0, "", 0, ""},
        {"ps:SDict begin [/View [/XYZ H.V]/Dest (page.1) cvn /DEST pdfmark end", false, 0, "", 0,
         ""},
        {"ps:SDict begin H.S end", false, 0, "", 0, ""},
        {"html:<a name=\"x\">", false, 0, "", 0, ""},
        {"", false, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<outline_mark> mark = parse_outline_special(c.text);
        ASSERT_EQ(mark.has_value(), c.bookmark) << c.text;
        // The remaining columns of a refused row are placeholders and are not compared.
        if (!mark) continue;
        EXPECT_EQ(mark->count, c.count) << c.text;
        EXPECT_EQ(mark->destination, c.destination) << c.text;
        EXPECT_EQ(mark->page, c.page) << c.text;
        EXPECT_EQ(mark->title, c.title) << c.text;
    }
}

TEST(DocumentOutline, CountsNestTheEntriesAndNegativeOnesClose) {
    // The noted bookmarks are shared state that outlives a test, so they are cleared before and
    // after.
    forget_outline();
    const auto note = [](int count, const std::string& title) {
        note_outline_special("ps:SDict begin [/Count " + std::to_string(count) + "/Title (" +
                             title + ") /OUT pdfmark end");
    };
    // The size of a count is the number of direct children still to come. Here "one" takes "one.a"
    // and "one.b", while "one.a.i" fills the single place of "one.a"; with both filled, "two"
    // falls back to level 1.
    note(2, "one");      // two children
    note(-1, "one.a");   // one child, closed
    note(0, "one.a.i");
    note(0, "one.b");
    note(0, "two");
    note(3, "three");    // claims more children than follow
    note(0, "three.a");
    const std::vector<outline_entry> outline = document_outline();
    // Level and open state of each entry. Only the negative count closes its entry; one without
    // children counts as open.
    const std::pair<int, bool> expected[] = {{1, true}, {2, false}, {3, true}, {2, true},
                                             {1, true}, {1, true},  {2, true}};
    // Fatal, since the loop indexes expected by the outline's size.
    ASSERT_EQ(outline.size(), std::size(expected));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].level, expected[i].first) << outline[i].title;
        EXPECT_EQ(outline[i].open, expected[i].second) << outline[i].title;
        EXPECT_EQ(outline[i].page, -1) << "no destination in an empty document";
    }
    forget_outline();
    EXPECT_TRUE(document_outline().empty());
}

using DocumentOutlineTest = test_support::DocumentTest<>;

// The bookmarks of a LaTeX document, as hyperref's .out file and the table of
// contents give their levels, titles and pages.
TEST_F(DocumentOutlineTest, HyperrefBookmarksLeadToTheirSections) {
    test_support::Canvas canvas(800, 1100);
    open(std::string(FOLIOVUE_TEST_DATA) + "/latex/outline.dvi");
    struct Expected {
        int level;
        int page;
        const char* title;
    };
    // Pages count from 0, and the entries stand in document order.
    const Expected expected[] = {
        {1, 0, "Getting started"}, {2, 0, "A nested part"},      {3, 1, "Deeper still"},
        {1, 2, "An unnumbered part"}, {1, 2, "Caf\u00e9 na\u00efve"}, {2, 2, "The \u03b1 rule"},
        {1, 3, "Last"},
    };
    const std::vector<outline_entry> outline = document_outline();
    ASSERT_EQ(outline.size(), std::size(expected));
    int32 last_v = -1;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].level, expected[i].level) << i;
        EXPECT_EQ(outline[i].page, expected[i].page) << i;
        EXPECT_EQ(outline[i].title, expected[i].title) << i;
        // Positions compare only within one page, as v grows downwards from each page's top.
        // Entries 3, 4 and 5 share page 2, so v must rise at both 4 and 5.
        if (i > 0 && outline[i].page == outline[i - 1].page) {
            EXPECT_GT(outline[i].v, last_v) << i;
        }
        last_v = outline[i].v;
    }
    // Closing the document must also drop its bookmarks, or they would show up in the next one
    // opened.
    close_document();
    EXPECT_TRUE(document_outline().empty());
}

}  // namespace

// Opening and closing documents: the file structure checks and their
// messages, the conversion factor, the page table, the title and the
// cancellation of a load from the window procedure.
#include "dvi/document.h"
#include "dvi/document_file.h"
#include "dvi/paper_size.h"
#include "core/dvi_opcodes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dvi_opcodes.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "support/bytes.h"
#include "support/dvi_file.h"
#include "support/files.h"
#include "support/fresh_start.h"

namespace {

using namespace dvi_op;
using test_dvi::build_dvi;
using test_dvi::DviPlan;
using test_support::write_file;

// A message of the test's own, taken from the WM_USER range so that it matches no system message.
constexpr UINT close_while_loading = WM_USER + 77;

// Sets abort_loading only while loading_fonts is nonzero, so a message delivered before or after
// the font loop cancels nothing. This message and the others alike then go on to DefWindowProc.
LRESULT CALLBACK_test_window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == close_while_loading && loading_fonts) abort_loading = 1;
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a fresh viewer state, a headless host that records message boxes, and a real
// main window whose caption can be read back. Tests drive the loader through open() and judge it
// by its result, the boxes and the title.
class DocumentTest : public ::testing::Test {
protected:
    // The state is reset before the host and window are set up, because the resets would otherwise
    // come after main_window and font_resolution have been given their values.
    void SetUp() override {
        reset_viewer_state();
        platform::reset_user_state();
        platform::set_host(&host);
        WNDCLASS wc;
        wc.lpfnWndProc = CALLBACK_test_window;
        wc.lpszClassName = "DocumentTest";
        RegisterClass(&wc);
        // The caption given here is the bare title that the tests expect to find again after
        // close_document().
        main_window = CreateWindow("DocumentTest", "TeX Previewer", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                   480, 0, 0, 0, nullptr);
        // The conversion factors expected of basic.dvi and of the 502 cases below depend on this
        // value.
        font_resolution = 502;
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
    }
    // Runs also after tests that have closed their document themselves, so close_document() has to
    // bear a second call. It comes first, while the window and host still exist.
    void TearDown() override {
        close_document();
        platform::reset_user_state();
        platform::set_host(nullptr);
    }

    // Goes through the global dvi_path, cutting a path that does not fit, and returns 0 for a
    // loaded document and 1 for a refused or cancelled one. It does not close a document opened
    // earlier; the caller does that.
    int16 open(const std::string& path) {
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        return open_document(dvi_path);
    }
    // Plans opened under the same name rewrite the same file, so a loop closes each document
    // before it builds the next.
    int16 open(const DviPlan& plan, const char* name = "made.dvi") {
        return open(write_file(name, build_dvi(plan).data));
    }
    std::string title() {
        char buffer[300] = {};
        GetWindowText(main_window, buffer, sizeof buffer);
        return buffer;
    }
    // The texts in the order shown, without captions. The host keeps its boxes until clear_log(),
    // which is why the loops clear it at the start of each pass.
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) texts.push_back(box.text);
        return texts;
    }
    static std::string fixture(const char* name) {
        return std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/" + name;
    }

    platform::HeadlessHost host;
};

// One fault in an otherwise default plan, and the text of the single box it must raise.
struct BadFile {
    const char* what;
    DviPlan plan;
    const char* message;
};

// Lets a table entry state just its difference from the default plan. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
DviPlan with(void (*change)(DviPlan&)) {
    DviPlan plan;
    change(plan);
    return plan;
}

TEST_F(DocumentTest, EachStructuralFaultStopsTheLoadWithItsMessage) {
    // Some values probe signedness: 65535 would be -1 in a signed 16-bit depth and slip under the
    // limit of 60, and 0xFFFFFFF0 is -16 as a signed 32-bit offset, while 0x7FFFFFF0 is positive
    // but far past the end. A looping back chain never reaches a first page, so it is the page
    // limit that ends it, with the same message as 999 pages.
    const BadFile cases[] = {
        {"identification byte", with([](DviPlan& s) { s.id = 3; }),
         "File is not expected DVI format"},
        {"zero denominator", with([](DviPlan& s) { s.den = 0; }),
         "File is not expected DVI format"},
        {"trailer without filler", with([](DviPlan& s) { s.trailer_223s = 0; }),
         "Bad end of DVI file"},
        {"post missing", with([](DviPlan& s) { s.post_missing = true; }),
         " POST missing at head of postamble"},
        {"stack depth 60", with([](DviPlan& s) { s.max_stack = 60; }), ".dvi file too complicated"},
        {"stack depth 65535", with([](DviPlan& s) { s.max_stack = 65535; }),
         ".dvi file too complicated"},
        {"post_post missing", with([](DviPlan& s) { s.post_post_missing = true; }),
         " POST_POST missing after fontdefs"},
        {"broken back-chain", with([](DviPlan& s) { s.break_back_chain = true; }),
         "getpgtab():  Invalid BOP (beginning-of-page) back chain"},
        {"back-chain outside the file", with([](DviPlan& s) { s.last_bop = 0x7FFFFFF0; }),
         "getpgtab():  Invalid BOP (beginning-of-page) back chain"},
        {"negative back-chain", with([](DviPlan& s) { s.last_bop = 0xFFFFFFF0; }),
         "getpgtab():  Invalid BOP (beginning-of-page) back chain"},
        {"999 pages", with([](DviPlan& s) { s.pages = 999; }), "Too many pages in dvi file"},
        {"back-chain loop", with([](DviPlan& s) { s.loop_back_chain = true; }),
         "Too many pages in dvi file"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        EXPECT_EQ(open(c.plan), 1);
        // Comparing the whole list also proves that no second box follows the first.
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
        // Stops the test here when no box was shown, since the next line indexes the list.
        ASSERT_FALSE(host.boxes().empty());
        EXPECT_EQ(host.boxes()[0].caption, "Foliovue Error");
        // A failed load is closed like a successful one, and must leave the bare caption behind.
        close_document();
        EXPECT_EQ(title(), "TeX Previewer");
    }
}

// Returns filler + 2 bytes: 10000 gives a file of 10002 bytes in which nothing but filler follows
// the two opening bytes.
std::vector<std::uint8_t> filler_after_pre(std::size_t filler) {
    std::vector<std::uint8_t> bytes(filler + 2, trailer_filler);
    bytes[0] = pre;
    bytes[1] = dvi_id;
    return bytes;
}

TEST_F(DocumentTest, FilesThatAreNoDviFilesAtAll) {
    // In the last case the four bytes after post_post are a big-endian pointer, 0x7FFFFFFF, the
    // largest positive 32-bit offset. The 255 read there is not post, hence the complaint about
    // the postamble and not about the file's end.
    struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } const cases[] = {
        {"first byte not pre",
         {1, 2, 3, 4, 5, 6, 7, 8},
         " PRE doesn't occur first--are you sure this is a DVI file?"},
        {"empty", {}, " PRE doesn't occur first--are you sure this is a DVI file?"},
        {"pre only", {pre, dvi_id}, "Bad end of DVI file"},
        {"pre and filler",
         {pre, dvi_id, trailer_filler, trailer_filler, trailer_filler, trailer_filler,
          trailer_filler, trailer_filler, trailer_filler},
         "Bad end of DVI file"},
        {"pre and a long filler", filler_after_pre(10000), "Bad end of DVI file"},
        // The 2 lies too close to the start for a pointer before it.
        {"2 at offset 2",
         {pre, dvi_id, dvi_id, trailer_filler, trailer_filler, trailer_filler, trailer_filler},
         "Bad end of DVI file"},
        // q points far past the end: every byte there reads 255.
        {"q past the end",
         {pre, dvi_id, post_post, 127, 255, 255, 255, dvi_id, trailer_filler, trailer_filler,
          trailer_filler, trailer_filler},
         " POST missing at head of postamble"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        EXPECT_EQ(open(write_file("odd.dvi", c.bytes)), 1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
        close_document();
    }
    // Drops the box of the last table entry, so that the list below holds only the one for the
    // missing file.
    host.clear_log();
    EXPECT_EQ(open(test_support::test_dir() + "no/such/file.dvi"), 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"can't open [" + test_support::test_dir() +
                                                    "no/such/file.dvi]"});
}

// A file larger than any document, or than the memory free, is refused
// before a byte of it is read: a 2 GB sparse file (no disk used) at once,
// with its size in the box.
TEST_F(DocumentTest, FilesTooLargeToReadAreRefusedWithTheirSize) {
    // A 64-bit constant, because 2048 * mb is 2^31, one more than a signed 32-bit integer holds.
    constexpr std::uint64_t mb = std::uint64_t{1} << 20;
    struct {
        std::uint64_t size, available;
        const char* refusal;  // after "The file [x.dvi] "
    } const cases[] = {
        {100 * mb, 1024 * mb, ""},
        {512 * mb, 1024 * mb, ""},
        {512 * mb + 1, 8192 * mb, "is 513 MB; a DVI file of more than 512 MB is not opened."},
        {300 * mb, 200 * mb, "is 300 MB, more than the 200 MB of memory free; it is not opened."},
    };
    // size_refusal() takes both sizes as arguments, so these limits are checked without any such
    // file or memory. Exactly 512 MB passes; one byte more is rounded up and reported as 513 MB,
    // so the message never says that 512 is more than 512. An empty string means the file may be
    // read.
    for (const auto& c : cases) {
        const std::string refusal = size_refusal("x.dvi", c.size, c.available);
        EXPECT_EQ(refusal, *c.refusal ? std::string("The file [x.dvi] ") + c.refusal : "");
    }
    const std::string huge = write_file("huge.dvi", {});
    // Extends the empty file to 2^31 bytes; the test cannot go on if the file system refuses.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(2048 * mb)), 0);
    EXPECT_EQ(open(huge), 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"The file [" + huge +
                                                    "] is 2048 MB; a DVI file of more than 512 MB "
                                                    "is not opened."});
    std::filesystem::remove(huge);
}

// The accepted side of the limits tested above: depth 59 against 60, and 998 pages against 999. A
// document without pages is valid too and opens with page_count 0.
TEST_F(DocumentTest, AcceptedLimitsAndTrailers) {
    struct {
        const char* what;
        DviPlan plan;
        int16 pages;
    } const cases[] = {
        {"stack depth 59", with([](DviPlan& s) { s.max_stack = 59; }), 1},
        {"998 pages", with([](DviPlan& s) { s.pages = 998; }), 998},
        {"no pages", with([](DviPlan& s) { s.pages = 0; }), 0},
        {"seven filler bytes", with([](DviPlan& s) { s.trailer_223s = 7; }), 1},
        {"filler over several blocks", with([](DviPlan& s) { s.trailer_223s = 10000; }), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        EXPECT_EQ(open(c.plan), 0);
        EXPECT_TRUE(host.boxes().empty());
        EXPECT_EQ(page_count, c.pages);
        close_document();
    }
}

TEST_F(DocumentTest, PageTableRunsFromFirstToLastPage) {
    DviPlan plan;
    plan.pages = 3;
    // Two one-byte commands make each page 45 + 2 + 1 = 48 bytes long.
    plan.page_body = {nop, nop};
    ASSERT_EQ(open(plan), 0);
    ASSERT_EQ(page_count, 3);
    // pre takes 15 bytes; each page is bop (45 bytes), two nops and eop.
    EXPECT_EQ(page_table[0], 15);
    // The file links its pages from last to first, yet the table must ascend: 15, 63, 111.
    EXPECT_EQ(page_table[1], 15 + 48);
    EXPECT_EQ(page_table[2], 15 + 96);
}

TEST_F(DocumentTest, LastFourBytesAreNeverExamined) {
    test_support::Bytes bytes = build_dvi(DviPlan{});
    // 0x55 is neither the filler nor the identification byte, so a check that looked at any of
    // these four bytes would refuse the file.
    for (int k = 1; k <= 4; ++k) bytes.data[bytes.data.size() - k] = 0x55;
    EXPECT_EQ(open(write_file("tail.dvi", bytes.data)), 0);
    EXPECT_TRUE(host.boxes().empty());
}

// The figures agree with TeX's usual num 25400000 and den 473628672 and a resolution counted in
// fifths of a dot per inch: 500 is 100 dpi, and 100 * 100 / 473628672 is 2.111359e-05. The factor
// 2.0736 is 1.2 to the fourth power, which the viewer uses for mag 2000 in place of 2.0.
TEST_F(DocumentTest, ConversionFactorFollowsUnitResolutionAndMagnification) {
    struct {
        int32 resolution;
        std::uint32_t mag;
        double conv;
    } const cases[] = {
        {500, 1000, 2.111359e-05},
        {502, 1000, 2.119804e-05},
        {502, 2000, 2.119804e-05 * 2.0736},  // magnifications go through the table
    };
    for (const auto& c : cases) {
        // Set before the load, which computes conv from it.
        font_resolution = c.resolution;
        DviPlan plan;
        plan.mag = c.mag;
        ASSERT_EQ(open(plan), 0);
        EXPECT_NEAR(conv, c.conv, 1e-11);
        close_document();
    }
    // num is unsigned: a num above 2^31 still gives a positive factor.
    DviPlan plan;
    // Taken as a signed 32-bit number these bits are -2147483648, which would turn conv negative.
    plan.num = 0x80000000u;
    ASSERT_EQ(open(plan), 0);
    EXPECT_GT(conv, 0.0);
}

TEST_F(DocumentTest, TitleNamesTheFileAfterTheLastSeparator) {
    std::string dir = test_support::test_dir() + "titles/";
    std::string bytes_path = write_file("titles/sub/paper.dvi", build_dvi(DviPlan{}).data);
    ASSERT_EQ(open(bytes_path), 0);
    EXPECT_EQ(title(), "TeX Previewer - paper.dvi");
    close_document();
    EXPECT_EQ(title(), "TeX Previewer");
    // A name without a directory is the whole name.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir + "sub");
    // EXPECT and not ASSERT, since a return at this point would leave the whole test program in
    // the changed directory.
    EXPECT_EQ(open(std::string("paper.dvi")), 0);
    std::filesystem::current_path(previous);
    EXPECT_EQ(title(), "TeX Previewer - paper.dvi");
}

TEST_F(DocumentTest, PathLongerThanNinetyFiveCharactersIsKeptWhole) {
    // Directory names fill the path to 120 characters.
    std::size_t fill = 120 - test_support::test_dir().size() - std::string("/long.dvi").size();
    // The two directory names and the separator between them make up exactly fill characters: with
    // fill 71 that is 35 + 1 + 35. This needs a test directory short enough to leave room for
    // both.
    std::string path = write_file(
        std::string(fill / 2, 'd') + "/" + std::string(fill - fill / 2 - 1, 'e') + "/long.dvi",
        build_dvi(DviPlan{}).data);
    ASSERT_EQ(path.size(), 120u);
    // Strictly less, to keep room for the terminating null; otherwise open() itself would cut the
    // path.
    ASSERT_LT(path.size(), sizeof dvi_path);
    ASSERT_EQ(open(path), 0);
    EXPECT_EQ(title(), "TeX Previewer - long.dvi");
}

TEST_F(DocumentTest, CursorIsTheArrowAgainAfterwards) {
    // Taken before the first load, so that both the successful and the failing one below must
    // leave the show count balanced.
    int shown = platform::cursor_show_count();
    ASSERT_EQ(open(DviPlan{}), 0);
    EXPECT_EQ(platform::current_cursor(), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(platform::cursor_show_count(), shown);
    close_document();
    EXPECT_EQ(open(with([](DviPlan& s) { s.id = 0; })), 1);
    EXPECT_EQ(platform::current_cursor(), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(platform::cursor_show_count(), shown);
}

TEST_F(DocumentTest, FileCloseDuringTheFontLoopCancelsSilently) {
    // The message is queued before the load starts and acts only if the font loop dispatches
    // messages while loading_fonts is set. That takes a document with fonts, hence basic.dvi.
    ASSERT_TRUE(PostMessage(main_window, close_while_loading, 0, 0));
    // A cancelled load returns 1 like a failed one; the absence of a box tells them apart.
    EXPECT_EQ(open(fixture("basic.dvi")), 1);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(loading_fonts, 0);
    close_document();
    EXPECT_EQ(title(), "TeX Previewer");
    EXPECT_EQ(font_list, 0);
}

TEST_F(DocumentTest, RealDocumentsLoadAndCloseFreesEverything) {
    // The baseline for both closes below: memory blocks must return to this count after a good
    // load and after a failed one.
    std::size_t blocks = platform::live_blocks();
    ASSERT_EQ(open(fixture("basic.dvi")), 0);
    EXPECT_EQ(page_count, 3);
    EXPECT_NE(font_list, 0);
    EXPECT_NEAR(conv, 2.119804e-05, 1e-11);
    EXPECT_EQ(title(), "TeX Previewer - basic.dvi");
    close_document();
    EXPECT_EQ(platform::live_blocks(), blocks);
    EXPECT_EQ(dvi_file, nullptr);
    EXPECT_EQ(document_open, 0);

    // A load that fails after its fonts are defined: the last-page pointer
    // of the postamble is bent to a non-bop.
    std::ifstream in(fixture("basic.dvi"), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    // Walks back over the trailing filler to the identification byte.
    std::size_t two = bytes.size() - 1;
    while (bytes[two] == trailer_filler) --two;
    std::size_t post_at = 0;
    // The four bytes before it hold the postamble's offset, most significant first: 0, 0, 1, 44
    // would give 300.
    for (int k = 4; k >= 1; --k) post_at = post_at << 8 | bytes[two - k];
    ASSERT_EQ(bytes[post_at], post);
    // Writes 0, 0, 0, 1 as the last-page pointer. Offset 1 lies inside the preamble, so no bop is
    // found there.
    for (int k = 1; k <= 4; ++k) bytes[post_at + k] = k == 4 ? 1 : 0;
    host.clear_log();
    EXPECT_EQ(open(write_file("bent.dvi", bytes)), 1);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"getpgtab():  Invalid BOP (beginning-of-page) back chain"});
    // The fonts outlive the failed load; close_document() is what frees them and closes their
    // files, as the next checks show.
    EXPECT_NE(font_list, 0);
    close_document();
    EXPECT_EQ(platform::live_blocks(), blocks);
    for (const open_font_slot& slot : open_font_files) EXPECT_EQ(slot.file, nullptr);

    struct {
        const char* name;
        int16 result;
        int16 pages;
        const char* message;
    } const cases[] = {
        {"pages998.dvi", 0, 998, nullptr},
        {"pages999.dvi", 1, 999, "Too many pages in dvi file"},
        {"nesting60.dvi", 1, 0, ".dvi file too complicated"},
        {"nesting59.dvi", 0, 1, nullptr},
        {"rulesonly.dvi", 0, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear_log();
        // Cleared so that the count of the file before cannot pass for this one's; nesting60.dvi
        // is refused with a count of 0, pages999.dvi with 999.
        page_count = 0;
        EXPECT_EQ(open(fixture(c.name)), c.result);
        EXPECT_EQ(page_count, c.pages);
        std::vector<std::string> expected;
        if (c.message) expected.push_back(c.message);
        EXPECT_EQ(box_texts(), expected);
        close_document();
    }
}

TEST_F(DocumentTest, TheOpenIsReportedWhenTheDebugToggleAsks) {
    debug_font_success = 1;
    std::string path = write_file("reported.dvi", build_dvi(DviPlan{}).data);
    ASSERT_EQ(open(path), 0);
    ASSERT_EQ(box_texts().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks a prefix and leaves the rest
    // of the text open.
    EXPECT_EQ(box_texts()[0].rfind("%Open [" + path + "] mode [rb]--[OK]", 0), 0u);
}

TEST(PaperSize, PapersizeSpecialsGiveTheirPaper) {
    // The units differ in scale: 597.50787pt / 72.27 and 210mm / 25.4 both give 8.2677 inches,
    // while 612bp / 72 gives 8.5. Blanks and a "true" prefix are accepted; a missing height, a
    // missing or unknown unit, and a zero, negative or huge length give no paper.
    const struct {
        const char* special;
        double width, height;  // inches; 0: no paper
    } cases[] = {
        {"papersize=597.50787pt,845.04684pt", 8.2677, 11.6929},  // geometry's a4paper
        {"papersize=210mm,297mm", 8.2677, 11.6929},
        {" papersize=8.5truein, 11 in ", 8.5, 11.0},
        {"papersize=612bp,792bp", 8.5, 11.0},
        {"papersize=21cm,29.7cm", 8.2677, 11.6929},
        {"papersize=210mm", 0, 0},
        {"papersize=210,297", 0, 0},
        {"papersize=210furlongs,297mm", 0, 0},
        {"papersize=0mm,297mm", 0, 0},
        {"papersize=1e9in,1in", 0, 0},
        {"papersize=-5in,5in", 0, 0},
        {"header=l3backend-dvips.pro", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special);
        const std::optional<paper_size> paper = paper_of_special(c.special);
        if (c.width == 0) {
            EXPECT_FALSE(paper);
        } else {
            // Ends the test before an empty optional is dereferenced.
            ASSERT_TRUE(paper);
            EXPECT_NEAR(paper->width_inches, c.width, 1e-4);
            EXPECT_NEAR(paper->height_inches, c.height, 1e-4);
        }
    }
}

// Built by hand: a long special and others before it, the first papersize
// special wins; no special at all is letter paper.
TEST_F(DocumentTest, PaperComesFromTheFirstPapersizeSpecialOfTheDocument) {
    // Appends one xxx2 command: opcode, two-byte big-endian length, text. The 600 characters used
    // below are stored as 2, 88 (2 * 256 + 88) and would not fit the one-byte length of xxx1. The
    // text may be at most 65535 bytes long.
    const auto special = [](const std::string& text, std::vector<std::uint8_t>& body) {
        body.push_back(dvi_op::xxx1 + 1);  // xxx2
        body.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        body.push_back(static_cast<std::uint8_t>(text.size()));
        body.insert(body.end(), text.begin(), text.end());
    };
    DviPlan plan;
    plan.pages = 2;
    special(std::string(600, 'x'), plan.page_body);
    special("header=l3backend-dvips.pro", plan.page_body);
    special("papersize=210mm,297mm", plan.page_body);
    special("papersize=4in,6in", plan.page_body);
    ASSERT_EQ(open(plan), 0);
    document_open = 1;
    // document_paper() searches the open file, and must put the read position back where it found
    // it.
    const long at = std::ftell(dvi_file);
    const paper_size a4 = document_paper();
    EXPECT_NEAR(a4.width_inches, 210 / 25.4, 1e-9);
    EXPECT_NEAR(a4.height_inches, 297 / 25.4, 1e-9);
    EXPECT_EQ(std::ftell(dvi_file), at);
    close_document();

    ASSERT_EQ(open(DviPlan{}, "plain.dvi"), 0);
    document_open = 1;
    EXPECT_EQ(document_paper().width_inches, 8.5);
    EXPECT_EQ(document_paper().height_inches, 11.0);
}

}  // namespace

// Finding PK files: directories tried nearest first, the substitution file,
// the warnings, long paths, and the table of two open streams.
#include "fonts/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "fonts/font_substitution.h"

namespace {

using font_test::warning_text;

const std::string root = font_test::fixture_pk_root();
// Besides its rules this file has two bad lines, 7 and 8, which are reported by each lookup that
// reads as far as them.
const std::string fixture_sub = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/fonts.sub";

// The tests compare whole box texts, so the blank lines and the closing question belong to the
// expected string. PK files are opened with mode "rb", the substitution file with "r".
std::string ok_report(const std::string& path, const char* mode = "rb") {
    return "%Open [" + path + "] mode [" + mode + "]--[OK]\n\nIgnore further warnings?";
}
std::string failed_report(const std::string& path, const char* mode = "rb") {
    return "%Open [" + path + "] mode [" + mode + "]--[FAILED]\n\nIgnore further warnings?";
}
// open_files is the number of streams left open once the search is over, after one may have been
// closed to make room for it.
std::string could_not_open(const std::string& name, int mag, int open_files) {
    return warning_text("Font file [" + name + " [mag " + std::to_string(mag) +
                        "]] could not be opened; " + std::to_string(open_files) +
                        " font files are open\nProceeding with zero size characters for this font");
}

class FontFilesTest : public font_test::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        warnings_suppressed = 0;
        std::snprintf(font_path, sizeof font_path, "%s", root.c_str());
        // By default a search has no substitution file and can only find the font's own PK files.
        // Tests that need rules call use_substitutions.
        std::snprintf(subst_file_name, sizeof subst_file_name, "%s", "/nonexistent/fonts.sub");
    }

    // Defines a font record wanting `resolution` and makes its file current.
    HGLOBAL open_new(const std::string& name, int32 resolution = 502) {
        HGLOBAL handle = add_font(name, resolution);
        // With false the font is searched for through the directories; with true, as in
        // make_current, it is reopened by the file name kept in its record.
        open_font_file(name.c_str(), false);
        return handle;
    }
    void make_current(HGLOBAL handle, bool reopen = true) {
        // open_font_file works on the record of current_font and gets only a name, so the handle
        // has to be set before the call.
        current_font = handle;
        const font_entry f = font_test::read_font(handle);
        open_font_file(f.font_name, reopen);
    }
    std::string file_name(HGLOBAL handle) const {
        return font_test::read_font(handle).font_file_name;
    }
    // The record is read anew at each call, since opening one font can close the stream of another
    // and clear it in that record.
    stream file_of(HGLOBAL handle) const { return font_test::read_font(handle).file; }

    void use_substitutions(const std::string& path) {
        // This sets only the name. A substitution file that is already open stays in use, so a
        // test that changes files has to close subst_file and set it to null first.
        std::snprintf(subst_file_name, sizeof subst_file_name, "%s", path.c_str());
    }

    font_test::TempDir dir;
};

TEST_F(FontFilesTest, FileInTheWantedDirectoryOpensAtOnce) {
    // Successful opens are reported only with this switch on; debug_font_fail does the same for
    // failed ones.
    debug_font_success = 1;
    HGLOBAL font = open_new("cmr10");
    ASSERT_NE(pk_file, nullptr);
    EXPECT_EQ(file_name(font), root + "100/cmr10.pk");
    EXPECT_EQ(file_of(font), pk_file);
    EXPECT_EQ(raster_font, font);
    EXPECT_EQ(open_font_file_count, 1);
    // Positions in the table start at 1, so with two streams allowed the entries used are 1 and 2.
    EXPECT_EQ(open_font_files[1].file, pk_file);
    EXPECT_EQ(open_font_files[1].use_count, 1);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(reports(), std::vector<std::string>{ok_report(root + "100/cmr10.pk")});

    // Already the raster font: nothing happens, not even a use.
    open_font_file("cmr10", false);
    EXPECT_EQ(open_font_files[1].use_count, 1);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(FontFilesTest, PathsFollowFontPathDirectoryAndArea) {
    char out[300];
    ASSERT_TRUE(pk_file_name(out, sizeof out, "/usr/local/share/foliovue/pk/", "cmr10", 502));
    EXPECT_STREQ(out, "/usr/local/share/foliovue/pk/100/cmr10.pk");
    // 12 characters need 13 bytes; with fewer the result is empty.
    EXPECT_TRUE(pk_file_name(out, 13, "", "cmr10", 502));
    EXPECT_STREQ(out, "100/cmr10.pk");
    EXPECT_FALSE(pk_file_name(out, 12, "", "cmr10", 502));
    EXPECT_STREQ(out, "");

    // A font with an area gets no font path.
    debug_font_fail = 1;
    // 8 is the length of the area "myfonts/" at the start of the name. The area comes after the
    // resolution directory, and the path stays relative.
    add_font("myfonts/cmr10", 502, 8);
    open_font_file("myfonts/cmr10", false);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports()[0], failed_report("100/myfonts/cmr10.pk"));
}

TEST_F(FontFilesTest, NeighboursAreTriedNearestFirstWithSubstitutionAtEach) {
    // With failed opens reported, the reports give the order of the search.
    debug_font_fail = 1;
    use_substitutions(fixture_sub);
    HGLOBAL font = open_new("cmdunh10");  // only in directory 190
    ASSERT_NE(pk_file, nullptr);
    EXPECT_EQ(file_name(font), root + "190/cmdunh10.pk");

    // The wanted index comes first, then its neighbours by turns below and above at growing
    // distance: 92 and 110, 84 and 121, down to 53. The next one above is 190, where the file is,
    // so 14 opens fail before it.
    const int tried[] = {100, 92, 110, 84, 121, 76, 132, 70, 145, 64, 158, 58, 174, 53};
    std::vector<std::string> expected_reports;
    for (int n : tried)
        expected_reports.push_back(failed_report(root + std::to_string(n) + "/cmdunh10.pk"));
    EXPECT_EQ(reports(), expected_reports);

    // Each of the 14 lookups reads the file from its start and reports both bad lines.
    const std::string bad7 = warning_text("fontsub():  Bad font substitution at line 7 in file [" +
                                          fixture_sub + "]: [this line fits neither form]");
    const std::string bad8 = warning_text("fontsub():  Bad font substitution at line 8 in file [" +
                                          fixture_sub + "]: [cmss10->cmti10             ]");
    std::vector<std::string> expected_warnings;
    // Each failed index leads to one lookup at its own mag. With no rule for cmdunh10, each lookup
    // reads to the end of the file and passes both bad lines: 28 warnings before the last one.
    for (std::size_t k = 0; k < std::size(tried); ++k) {
        expected_warnings.push_back(bad7);
        expected_warnings.push_back(bad8);
    }
    // The warning about the neighbour comes once, after the search, and names both the mag that
    // was wanted (502) and the one that was found (951).
    expected_warnings.push_back(
        warning_text("Font file [cmdunh10 [mag 502]] could not be opened.\n---using nearest "
                     "neighbor [" +
                     root + "190/cmdunh10.pk [mag 951]] instead."));
    EXPECT_EQ(warnings(), expected_warnings);
}

TEST_F(FontFilesTest, SubstitutionRulesThroughTheSearch) {
    use_substitutions(fixture_sub);
    struct Case {
        int32 resolution;
        std::string file;
        int mag;
    } cases[] = {
        {502, "100/cmr10.pk", 502},   // CMSS10 -> cmr10, every mag, any letter case
        {868, "174/cmbx10.pk", 868},  // cmss10.868 -> cmbx10.868
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host.clear_log();
        HGLOBAL font = open_new("cmss10", c.resolution);
        EXPECT_EQ(file_name(font), root + c.file);
        ASSERT_FALSE(warnings().empty());
        // Only the last warning is compared, since lookups in this file can report its bad lines
        // before the substitution itself.
        EXPECT_EQ(
            warnings().back(),
            warning_text("Substituting font file [cmss10 [mag " + std::to_string(c.mag) +
                         "]] by [" + root + c.file + " [mag " + std::to_string(c.mag) + "]]"));
    }

    // A rule with its own target mag: the file is looked for there, but the
    // warning names the mag number of the index tried.
    std::fclose(subst_file);
    // The stream stays open between lookups. Unless it is closed and set to null, the next lookup
    // would go on with the rules of the fixture file.
    subst_file = nullptr;
    use_substitutions(dir.write_text("own.sub", "cmss10 502 -> cmr10 1000\n"));
    host.clear_log();
    HGLOBAL font = open_new("cmss10");
    // The target mag 1000 selects directory 200, while both mags in the warning below are 502,
    // that of the index tried.
    EXPECT_EQ(file_name(font), root + "200/cmr10.pk");
    EXPECT_EQ(warnings(), std::vector<std::string>{
                              warning_text("Substituting font file [cmss10 [mag 502]] by [" + root +
                                           "200/cmr10.pk [mag 502]]")});
}

TEST_F(FontFilesTest, EachIndexTriesItsOwnFileThenALookupAtItsMag) {
    // The rule fits neither the wanted mag 502 nor the first neighbour 459, only the second
    // neighbour 550. The bad line after it shows how far each lookup read.
    use_substitutions(dir.write_text("near.sub", "cmss10 550 -> cmr10 0\nbad\n"));
    debug_font_success = debug_font_fail = 1;
    HGLOBAL font = open_new("cmss10");
    EXPECT_EQ(file_name(font), root + "110/cmr10.pk");

    const std::string bad = warning_text("fontsub():  Bad font substitution at line 2 in file [" +
                                         std::string(subst_file_name) + "]: [bad]");
    const std::vector<std::string> expected = {
        failed_report(root + "100/cmss10.pk"),
        ok_report(subst_file_name, "r"),
        bad,  // lookup at 502: the rule is for 550
        failed_report(root + "92/cmss10.pk"),
        bad,  // lookup at 459
        failed_report(root + "110/cmss10.pk"),
        ok_report(root + "110/cmr10.pk"),  // lookup at 550; target mag 0 keeps it
        warning_text("Substituting font file [cmss10 [mag 502]] by [" + root +
                     "110/cmr10.pk [mag 550]]"),
    };
    // boxes() holds warnings and debug reports in one sequence. warnings() and reports() each give
    // one kind, which would lose the order between them.
    std::vector<std::string> shown;
    for (const auto& box : host.boxes()) shown.push_back(box.text);
    EXPECT_EQ(shown, expected);
}

// One lookup of name at mag in a file with the given content. When no rule applies, target is
// empty and target_mag is 0; a found rule also gives 0 if it names no mag of its own or names 0.
struct SubstitutionCase {
    const char* what;
    std::string file;
    const char* name;
    int16 mag;
    bool found;
    const char* target;
    int16 target_mag;
    std::vector<std::string> bad_lines;  // "line: text" of each reported line
};

TEST_F(FontFilesTest, SubstitutionFileLines) {
    const std::string long_source(300, 'a');
    const std::string second_piece(300 - 256, 'a');
    // The bytes e9 and c9 differ by 0x20, just as a and A do, so a fold that changed that bit in
    // all bytes would wrongly match them. Where a rule applies, the lines after it are not read,
    // so a bad line there is not expected as a warning.
    const SubstitutionCase cases[] = {
        {"short rule", "cmr10 -> cmr12\n", "cmr10", 502, true, "cmr12", 0, {}},
        {"letter case ignored", "CMR10 -> cmr12\n", "cmr10", 502, true, "cmr12", 0, {}},
        {"letter case ignored both ways", "cmr10 -> cmr12\n", "CmR10", 502, true, "cmr12", 0, {}},
        {"only a to z are folded", "\xe9x -> cmr12\n", "\xc9x", 502, false, "", 0, {}},
        {"full names only", "cmr1 -> cmr12\ncmr100 -> cmr12\n", "cmr10", 502, false, "", 0, {}},
        {"dots read as blanks", "cmr10.300 -> cmbx10.300\n", "cmr10", 300, true, "cmbx10", 300, {}},
        {"long rule at another mag", "cmr10.300 -> cmbx10.300\n", "cmr10", 502, false, "", 0, {}},
        {"long rule with target mag 0",
         "cmr10 502 -> cmr12 0\n",
         "cmr10",
         502,
         true,
         "cmr12",
         0,
         {}},
        {"no blank after the arrow", "cmr10 ->cmr12\n", "cmr10", 502, true, "cmr12", 0, {}},
        {"no blank before the arrow",
         "cmr10->cmr12\n",
         "cmr10",
         502,
         false,
         "",
         0,
         {"1: cmr10->cmr12"}},
        {"comments, blank lines, CR LF",
         "% only a comment\n\n   \t\ncmr10 -> cmr12 % why\r\n",
         "cmr10",
         502,
         true,
         "cmr12",
         0,
         {}},
        {"first rule wins",
         "x -> y\ncmr10 -> first\ncmr10 -> second\n",
         "cmr10",
         502,
         true,
         "first",
         0,
         {}},
        {"bad lines reported, then the rule",
         "just words\ncmr10 300 ->\ncmr10 -> cmr12\n",
         "cmr10",
         502,
         true,
         "cmr12",
         0,
         {"1: just words", "2: cmr10 300 ->"}},
        {"a long line is read in pieces",
         long_source + " -> x\nbad\n",
         second_piece.c_str(),
         502,
         true,
         "x",
         0,
         {"1: " + std::string(256, 'a')}},
        {"no rule applies", "bad\ncmr9 -> cmr12\n", "cmr10", 502, false, "", 0, {"1: bad"}},
    };
    for (const SubstitutionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes the same path again, so the stream left by the case before has to be
        // closed for the new content to be opened.
        if (subst_file != nullptr) std::fclose(subst_file);
        subst_file = nullptr;
        host.clear_log();
        const std::string path = dir.write_text("rules.sub", c.file);
        use_substitutions(path);
        // Start values that no case expects: fontsub has to set both results, also when it finds
        // no rule.
        char target[font_name_size] = "junk";
        int16 target_mag = -1;
        EXPECT_EQ(fontsub(target, sizeof target, &target_mag, c.name, c.mag), c.found);
        EXPECT_STREQ(target, c.target);
        EXPECT_EQ(target_mag, c.target_mag);
        std::vector<std::string> expected;
        for (const std::string& line : c.bad_lines) {
            // The entry "2: cmr10 300 ->" splits into the line number 2 and the text after the
            // colon and blank.
            const std::size_t colon = line.find(": ");
            expected.push_back(warning_text("fontsub():  Bad font substitution at line " +
                                            line.substr(0, colon) + " in file [" + path + "]: [" +
                                            line.substr(colon + 2) + "]"));
        }
        EXPECT_EQ(warnings(), expected);
    }
}

TEST_F(FontFilesTest, SubstitutionFileIsReadAgainForEachLookupAndSwitchedOffWhenMissing) {
    use_substitutions(dir.write_text("rules.sub", "bad line\ncmr10 -> cmr12\n"));
    char target[font_name_size];
    int16 target_mag = 0;
    // The second lookup finds the rule only if reading starts at the top again, as the first one
    // has already moved past it.
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(fontsub(target, sizeof target, &target_mag, "cmr10", 502));
        EXPECT_STREQ(target, "cmr12");
    }
    EXPECT_EQ(warnings().size(), 2u);  // the bad line at each lookup

    std::fclose(subst_file);
    subst_file = nullptr;
    debug_font_fail = 1;
    use_substitutions("/nonexistent/missing.sub");
    host.clear_log();
    // The failed open clears subst_enabled, and that flag makes the next lookup return without
    // trying the file.
    EXPECT_FALSE(fontsub(target, sizeof target, &target_mag, "cmr10", 502));
    EXPECT_EQ(subst_enabled, 0);
    EXPECT_EQ(reports(), std::vector<std::string>{failed_report("/nonexistent/missing.sub", "r")});
    // Not tried again.
    EXPECT_FALSE(fontsub(target, sizeof target, &target_mag, "cmr10", 502));
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(FontFilesTest, FontFoundNowhere) {
    HGLOBAL font = open_new("cmss10");
    EXPECT_EQ(pk_file, nullptr);
    EXPECT_EQ(file_of(font), nullptr);
    EXPECT_EQ(file_name(font), "");
    // The font becomes the raster font even without a file, so asking for it again does not start
    // a new search.
    EXPECT_EQ(raster_font, font);
    EXPECT_EQ(open_font_file_count, 0);
    // The search also tried the substitution file, found it missing and switched substitution off.
    EXPECT_EQ(subst_enabled, 0);
    // The whole search gives one warning however many directories it tried; the single failed
    // opens show only with debug_font_fail.
    EXPECT_EQ(warnings(), std::vector<std::string>{could_not_open("cmss10", 502, 0)});

    // With two files open, one is closed for the search and the other stays, in position 1.
    host.clear_log();
    HGLOBAL first = open_new("cmr10");
    HGLOBAL second = open_new("cmbx10");
    stream kept = pk_file;
    // Both positions are taken and have one use each, so the search has to close one of them
    // before it knows whether it will find a file.
    open_new("cmss10", 868);
    EXPECT_EQ(open_font_file_count, 1);
    // The survivor moves from position 2 to 1 with its use count, so the open streams always fill
    // the table from its start.
    EXPECT_EQ(open_font_files[1].file, kept);
    EXPECT_EQ(open_font_files[1].use_count, 1);
    EXPECT_EQ(open_font_files[2].file, nullptr);
    EXPECT_EQ(file_of(first), nullptr);  // the tie evicts position 1
    EXPECT_EQ(file_of(second), kept);
    EXPECT_EQ(warnings(), std::vector<std::string>{could_not_open("cmss10", 868, 1)});
}

TEST_F(FontFilesTest, CacheEvictsTheLeastUsedAndReopensByFileName) {
    HGLOBAL a = open_new("cmr10");
    HGLOBAL b = open_new("cmbx10");
    EXPECT_EQ(open_font_file_count, 2);
    // a now has 2 uses and b has 1, which decides the eviction that follows.
    make_current(a);  // a hit in the table is a use
    EXPECT_EQ(open_font_files[1].use_count, 2);
    EXPECT_EQ(pk_file, file_of(a));

    // The third font takes the place of the less used b.
    HGLOBAL c = open_new("cmti10");
    EXPECT_EQ(open_font_files[2].file, file_of(c));
    // The evicted font's record loses its stream too. A stale pointer there would later be taken
    // for an open file.
    EXPECT_EQ(file_of(b), nullptr);
    EXPECT_EQ(open_font_files[1].file, file_of(a));

    // b comes back by its file name, without a search or a report, in place of c (1 < 2).
    debug_font_success = debug_font_fail = 1;
    // The log is emptied so that the empty box list below proves the reopening silent even with
    // both debug switches on.
    host.clear_log();
    make_current(b);
    ASSERT_NE(pk_file, nullptr);
    EXPECT_EQ(file_of(b), pk_file);
    EXPECT_EQ(open_font_files[2].file, pk_file);
    // A reopened font starts again at 1 use; the count it had before its eviction is not kept.
    EXPECT_EQ(open_font_files[2].use_count, 1);
    EXPECT_EQ(file_of(c), nullptr);
    EXPECT_EQ(file_of(a), open_font_files[1].file);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(file_name(b), root + "100/cmbx10.pk");

    // Two fonts in turn cost no reopening.
    for (int k = 0; k < 3; ++k) {
        // Each change to the other font is a hit in the table and adds a use. Three rounds take a
        // from 2 to 5 and b from 1 to 4.
        make_current(a);
        make_current(b);
    }
    EXPECT_EQ(open_font_files[1].use_count, 5);
    EXPECT_EQ(open_font_files[2].use_count, 4);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(FontFilesTest, FailedReopenGivesUpItsPlace) {
    HGLOBAL a = open_new("cmr10");
    HGLOBAL b = open_new("cmss10");  // nowhere: no file name
    make_current(a);
    // The first search for cmss10 gave the same kind of warning, so without this the log would
    // hold two.
    host.clear_log();
    make_current(b);
    EXPECT_EQ(pk_file, nullptr);
    // The count stays 1 and a keeps position 1, so the failed reopening leaves no entry without a
    // stream among the counted ones.
    EXPECT_EQ(open_font_file_count, 1);
    EXPECT_EQ(open_font_files[1].file, file_of(a));
    EXPECT_EQ(warnings(), std::vector<std::string>{could_not_open("cmss10", 502, 1)});
}

TEST_F(FontFilesTest, OnlyRegularFilesOpen) {
    // A directory where a PK file should be is passed over for the next index.
    std::snprintf(font_path, sizeof font_path, "%s", dir.path().c_str());
    // On Linux, fopen with "rb" succeeds on a directory and only reading fails, so the kind of
    // file has to be checked for the search to go on.
    std::filesystem::create_directories(dir.path() + "100/cmx.pk");
    // These two bytes are enough here, since finding a file does not read its characters;
    // define_font does that.
    dir.write("92/cmx.pk", {247, 89});
    debug_font_fail = 1;
    HGLOBAL font = open_new("cmx");
    EXPECT_EQ(file_name(font), dir.path() + "92/cmx.pk");
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports()[0], failed_report(dir.path() + "100/cmx.pk"));

    // A device as the substitution file would be read for ever.
    use_substitutions("/dev/zero");
    subst_enabled = 1;  // the search above found no substitution file
    host.clear_log();
    char target[font_name_size];
    int16 target_mag = 0;
    EXPECT_FALSE(fontsub(target, sizeof target, &target_mag, "cmr10", 502));
    // The refused device is treated like a missing file: one failed report, and substitution is
    // switched off.
    EXPECT_EQ(subst_enabled, 0);
    EXPECT_EQ(reports(), std::vector<std::string>{failed_report("/dev/zero", "r")});
}

TEST_F(FontFilesTest, FontPathsAsLongAsTheSystemAllows) {
    // A font path of more than 256 characters: its PK file is found there.
    const std::string deep = std::string(200, 'd') + "/" + std::string(100, 'e') + "/";
    // The two parts and their slashes make 302 characters. They are two directories because common
    // file systems limit a single name to 255 bytes.
    dir.write(deep + "100/cmx.pk", {247, 89});
    std::snprintf(font_path, sizeof font_path, "%s%s", dir.path().c_str(), deep.c_str());
    debug_font_fail = 1;
    HGLOBAL found = open_new("cmx");
    ASSERT_NE(pk_file, nullptr);
    EXPECT_EQ(file_name(found), dir.path() + deep + "100/cmx.pk");
    EXPECT_TRUE(reports().empty());

    // The longest inputs, a font path filling its buffer and a name of 256
    // characters, make paths longer than the system allows: failed opens.
    const std::string longest_path(sizeof font_path - 1, 'p');
    // One less than the buffer size leaves room for the terminating zero, so this is the longest
    // font path that is not cut.
    std::snprintf(font_path, sizeof font_path, "%s", longest_path.c_str());
    host.clear_log();
    // 256 characters is also the most that a font record keeps of area and name together.
    const std::string longest(256, 'q');
    HGLOBAL too_long = open_new(longest);
    EXPECT_EQ(file_name(too_long), "");
    // The search must go on through the other directories after the first path that is too long,
    // and each open fails without ending it.
    ASSERT_GE(reports().size(), 41u);
    // The report has the whole path, so the name was not cut to some shorter one that might exist.
    EXPECT_EQ(reports()[0], failed_report(longest_path + "100/" + longest + ".pk"));
}

}  // namespace

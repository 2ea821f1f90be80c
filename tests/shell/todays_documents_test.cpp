// Documents of today's LaTeX, in 256-character fonts and with PK files longer
// than 32 KB, open at every Size without a warning about their fonts.
#include <string>
#include <vector>

#include "core/commands.h"
#include "platform/user.h"
#include "shell_run.h"

namespace {

class TodaysDocuments : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
    }
    // Turns warnings on, then checks each Size in turn: the document is
    // loaded again, whole, and nothing was reported.
    void expect_quiet_at(std::vector<int> sizes, int pages) {
        command(command_warnings);
        for (int i : sizes) {
            command(static_cast<WORD>(first_size_command + i));
            then([this, i, pages] {
                SCOPED_TRACE(resolution_names[i]);
                EXPECT_EQ(warnings_suppressed, 0);
                EXPECT_EQ(document_open, 1);
                EXPECT_EQ(page_count, pages);
                for (const auto& box : host.boxes()) ADD_FAILURE() << box.text;
                host.clear_log();
            });
        }
        command(command_warnings);
    }
};

TEST_F(TodaysDocuments, ALatexDocumentInT1EncodingOpensWithoutAWarning) {
    std::vector<int> every_size;
    for (int i = 0; i < resolution_count; ++i) every_size.push_back(i);
    expect_quiet_at(every_size, 3);
    run(std::string(FOLIOVUE_TEST_DATA "/../../samples/sample.dvi"));
}

// At 100dpi and 300dpi, whose directories the fixture tree has for their
// magnified fonts; at 300dpi the files are 39160 and 33320 bytes long.
TEST_F(TodaysDocuments, DocumentsWhosePkFilesPass32KbOpen) {
    for (const char* document : {"eightbit.dvi", "toolong.dvi"}) {
        SCOPED_TRACE(document);
        expect_quiet_at({default_resolution_index, resolution_count - 1}, 1);
        run(fixture_dvi(document));
        restart();
    }
}

}  // namespace

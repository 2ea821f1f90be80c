// Printing a page of colours in the real window through a stub printer (a
// PDF file): the page arrives in colour at the printer's resolution, or in
// grey when the dialog asks for grey; black and white pages stay one bit per
// pixel (the text window's print test).
#include <unistd.h>

#include <QPrinter>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "viewer_session.h"

namespace {

namespace fs = std::filesystem;

class ColourPrint : public QtViewerTest {
protected:
    // Prints page 1 of the colour document in `mode`; the listing of the
    // file's images, or "" when poppler's tools are missing.
    std::string print_page_one(QPrinter::ColorMode mode) {
        const fs::path pdf = folder_ / "printed.pdf";
        host_->set_print_dialog([pdf, mode](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(1, 1);
            printer.setResolution(300);
            printer.setColorMode(mode);
            return true;
        });
        then([&] { QTest::keyClick(window()->client(), Qt::Key_P, Qt::ControlModifier); });
        then([&] { window()->close(); });
        const fs::path data = FOLIOVUE_TEST_DATA;
        write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
        run((data / "latex" / "colour.dvi").string());
        EXPECT_TRUE(fs::exists(pdf));
        if (std::system("command -v pdfimages >/dev/null") != 0) return "";
        const fs::path listing = folder_ / "images.txt";
        EXPECT_EQ(std::system(("pdfimages -list '" + pdf.string() + "' >'" + listing.string() + "'")
                                  .c_str()),
                  0);
        std::ifstream in(listing);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Without a TeX installation the page is drawn at Size 300dpi from our PK
// tree: 2540 x 3287 pixels of letter paper.
TEST_F(ColourPrint, AColourPageArrivesInColour) {
    const std::string images = print_page_one(QPrinter::Color);
    if (images.empty()) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    EXPECT_NE(images.find(" rgb     3   8 "), std::string::npos) << images;
    EXPECT_EQ(images.find(" gray "), std::string::npos) << images;
}

TEST_F(ColourPrint, GreyChosenInTheDialogPrintsTheColourPageInGrey) {
    const std::string images = print_page_one(QPrinter::GrayScale);
    if (images.empty()) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    EXPECT_NE(images.find(" gray    1   8 "), std::string::npos) << images;
    EXPECT_EQ(images.find(" rgb "), std::string::npos) << images;
}

}  // namespace

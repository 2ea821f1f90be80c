// PDF files of page images through Qt's PDF writer.
#include "platform/qt/pdf_writer.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "platform/qt/page_painting.h"

namespace platform {

// Writes page surfaces to a PDF file, one page for each. The constructor fixes resolution, paper
// size and margins before painting starts; the first add_page begins the painter on the writer's
// ready first page, and later calls ask for a new page. A failure there is remembered and makes
// later add_page and finish calls return false.
struct PdfWriter::Impl {
    QPdfWriter writer;
    // Declared after the writer, so it is destroyed before the device it paints on.
    QPainter painter;
    double dpi;
    int pages = 0;
    bool failed = false;

    Impl(const std::string& path, double dpi_) : writer(QString::fromStdString(path)), dpi(dpi_) {}
};

PdfWriter::PdfWriter(const std::string& path, double width_inches, double height_inches, double dpi)
    : impl_(std::make_unique<Impl>(path, dpi)) {
    impl_->writer.setResolution(static_cast<int>(std::lround(dpi)));
    impl_->writer.setPageSize(QPageSize(QSizeF(width_inches, height_inches), QPageSize::Inch,
                                        QString(), QPageSize::ExactMatch));
    impl_->writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    impl_->writer.setCreator("Foliovue");
}

PdfWriter::~PdfWriter() {
    // Still active only when pages were begun and finish did not end them.
    if (impl_->painter.isActive()) impl_->painter.end();
}

bool PdfWriter::add_page(const Surface& page) {
    if (impl_->failed) return false;
    if (impl_->pages == 0) {
        if (!impl_->painter.begin(&impl_->writer)) {
            impl_->failed = true;
            return false;
        }
    } else if (!impl_->writer.newPage()) {
        impl_->failed = true;
        return false;
    }
    paint_page(impl_->painter, impl_->writer, page, impl_->dpi);
    ++impl_->pages;
    return true;
}

bool PdfWriter::finish() {
    if (impl_->pages == 0 || impl_->failed) return false;
    return impl_->painter.end();
}

}  // namespace platform

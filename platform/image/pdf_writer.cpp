#include "platform/image/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr double points_per_inch = 72.0;
constexpr int catalog_object = 1;
constexpr int pages_object = 2;
constexpr int first_page_object = 3;  // then each page's contents and image
constexpr int objects_per_page = 3;

// Measured on letter pages at 600 dpi (5100 x 6600, 638 bytes a row), the
// 42 pages of a LaTeX book: deflate's run-length strategy writes them in a
// third of the default level's time (1.0 s against 3.2 s for the whole run)
// for a file 31% larger (14.0 MB against 10.7 MB); the fastest level takes
// 1.2 s for 13.3 MB. Deflate is most of the run either way.
constexpr int deflate_level = Z_DEFAULT_COMPRESSION;
constexpr int deflate_strategy = Z_RLE;
constexpr int deflate_window_bits = 15;
constexpr int deflate_memory_level = 8;
constexpr std::size_t first_output_bytes = std::size_t{64} << 10;

// The page as one bit a pixel, a clear bit for ink (DeviceGray: 0 is black),
// rows padded to whole bytes, deflated. Rows the surface holds as the image
// has them are deflated where they lie; the others are made a row at a time,
// so that no copy of the whole page is kept. `row` and `out` are kept from
// page to page: memory the system need not hand out and fault in again.
bool deflate_page(const Surface& page, std::vector<std::uint8_t>& row,
                  std::vector<std::uint8_t>& out) {
    PaperMask mask(page, surface_pixel(GetSysColor(COLOR_WINDOW)));
    z_stream stream{};
    if (deflateInit2(&stream, deflate_level, Z_DEFLATED, deflate_window_bits,
                     deflate_memory_level, deflate_strategy) != Z_OK)
        return false;
    out.resize(std::max(out.capacity(), first_output_bytes));
    std::size_t written = 0;
    // Input as far as it goes, the output grown as it fills.
    auto run = [&](const std::uint8_t* in, std::size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            if (written == out.size()) out.resize(out.size() * 2);
            stream.next_out = out.data() + written;
            stream.avail_out = static_cast<uInt>(out.size() - written);
            const int status = deflate(&stream, flush);
            written = out.size() - stream.avail_out;
            if (status == Z_STREAM_END) return true;
            if (status != Z_OK && status != Z_BUF_ERROR) return false;
            if (flush == Z_NO_FLUSH && stream.avail_in == 0) return true;
        }
    };
    const std::size_t row_bytes = mask.row_bytes();
    bool ok = true;
    if (const std::uint8_t* rows = mask.rows_in_place()) {
        ok = run(rows, row_bytes * static_cast<std::size_t>(page.height), Z_NO_FLUSH);
    } else {
        row.resize(row_bytes);
        for (int y = 0; y < page.height && ok; ++y) {
            mask.row(y, row.data());
            ok = run(row.data(), row.size(), Z_NO_FLUSH);
        }
    }
    ok = ok && run(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    out.resize(written);
    return ok;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace

struct PdfWriter::Impl {
    std::FILE* file = nullptr;
    double width_points = 0;
    double height_points = 0;
    double dpi = 0;
    int pages = 0;
    bool failed = false;
    std::vector<long> offsets;  // of objects 1, 2, ..., in the file
    std::vector<std::uint8_t> row, image;  // of the page being written

    void begin_object(int object) {
        if (offsets.size() < static_cast<std::size_t>(object)) offsets.resize(object, 0);
        offsets[object - 1] = std::ftell(file);
        std::fprintf(file, "%d 0 obj\n", object);
    }
    void write(const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) failed = true;
    }
};

PdfWriter::PdfWriter(const std::string& path, double width_inches, double height_inches, double dpi)
    : impl_(std::make_unique<Impl>()) {
    impl_->file = std::fopen(path.c_str(), "wbe");
    impl_->width_points = width_inches * points_per_inch;
    impl_->height_points = height_inches * points_per_inch;
    impl_->dpi = dpi;
    if (impl_->file == nullptr || dpi <= 0) {
        impl_->failed = true;
        return;
    }
    // The second line's bytes above 127 mark the file as binary.
    impl_->write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfWriter::~PdfWriter() {
    if (impl_->file != nullptr) std::fclose(impl_->file);
}

bool PdfWriter::add_page(const Surface& page) {
    Impl& pdf = *impl_;
    if (pdf.failed || page.width <= 0 || page.height <= 0 || !page.consistent()) return false;
    std::vector<std::uint8_t>& image = pdf.image;
    if (!deflate_page(page, pdf.row, image)) {
        pdf.failed = true;
        return false;
    }
    const int page_object = first_page_object + objects_per_page * pdf.pages;
    const int contents_object = page_object + 1;
    const int image_object = page_object + 2;
    const double shown_width = page.width / pdf.dpi * points_per_inch;
    const double shown_height = page.height / pdf.dpi * points_per_inch;

    pdf.begin_object(page_object);
    pdf.write("<< /Type /Page /Parent " + std::to_string(pages_object) + " 0 R /MediaBox [0 0 " +
              number(pdf.width_points) + " " + number(pdf.height_points) +
              "] /Resources << /XObject << /Page " + std::to_string(image_object) +
              " 0 R >> >> /Contents " + std::to_string(contents_object) + " 0 R >>\nendobj\n");
    // The image's unit square scaled to its size, its top at the paper's top.
    const std::string draw = "q " + number(shown_width) + " 0 0 " + number(shown_height) + " 0 " +
                             number(pdf.height_points - shown_height) + " cm /Page Do Q\n";
    pdf.begin_object(contents_object);
    pdf.write("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw +
              "endstream\nendobj\n");
    pdf.begin_object(image_object);
    pdf.write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width) +
              " /Height " + std::to_string(page.height) +
              " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode /Length " +
              std::to_string(image.size()) + " >>\nstream\n");
    if (std::fwrite(image.data(), 1, image.size(), pdf.file) != image.size()) pdf.failed = true;
    pdf.write("\nendstream\nendobj\n");
    ++pdf.pages;
    return !pdf.failed;
}

bool PdfWriter::finish() {
    Impl& pdf = *impl_;
    if (pdf.pages == 0 || pdf.failed) return false;
    pdf.begin_object(catalog_object);
    pdf.write("<< /Type /Catalog /Pages " + std::to_string(pages_object) + " 0 R >>\nendobj\n");
    std::string kids;
    for (int k = 0; k < pdf.pages; ++k)
        kids += std::to_string(first_page_object + objects_per_page * k) + " 0 R ";
    pdf.begin_object(pages_object);
    pdf.write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pdf.pages) +
              " >>\nendobj\n");
    const long xref = std::ftell(pdf.file);
    pdf.write("xref\n0 " + std::to_string(pdf.offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (const long offset : pdf.offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offset);
        pdf.write(entry);
    }
    pdf.write("trailer\n<< /Size " + std::to_string(pdf.offsets.size() + 1) + " /Root " +
              std::to_string(catalog_object) + " 0 R /Creator (Foliovue) >>\nstartxref\n" +
              std::to_string(xref) + "\n%%EOF\n");
    const bool closed = std::fclose(pdf.file) == 0;
    pdf.file = nullptr;
    return closed && !pdf.failed;
}

}  // namespace platform

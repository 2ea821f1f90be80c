#include "platform/image/pdf_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr double points_per_inch = 72.0;
constexpr std::uint32_t rgb_mask = 0x00FFFFFFu;
constexpr int catalog_object = 1;
constexpr int pages_object = 2;
constexpr int first_page_object = 3;  // then each page's contents and image
constexpr int objects_per_page = 3;

// One bit a pixel, a clear bit for ink (DeviceGray: 0 is black), rows padded
// to whole bytes.
std::vector<std::uint8_t> one_bit_rows(const Surface& page) {
    const std::size_t row_bytes = (static_cast<std::size_t>(page.width) + 7) / 8;
    std::vector<std::uint8_t> rows(row_bytes * static_cast<std::size_t>(page.height), 0xFF);
    const std::uint32_t paper = surface_pixel(GetSysColor(COLOR_WINDOW)) & rgb_mask;
    for (int y = 0; y < page.height; ++y) {
        std::uint8_t* out = rows.data() + row_bytes * static_cast<std::size_t>(y);
        for (int x = 0; x < page.width; ++x) {
            if ((page.at(x, y) & rgb_mask) != paper)
                out[x >> 3] &= static_cast<std::uint8_t>(~(0x80u >> (x & 7)));
        }
    }
    return rows;
}

bool deflate_rows(const std::vector<std::uint8_t>& rows, std::vector<std::uint8_t>& out) {
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    out.resize(size);
    if (compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(size);
    return true;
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
    impl_->file = std::fopen(path.c_str(), "wb");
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
    std::vector<std::uint8_t> image;
    if (!deflate_rows(one_bit_rows(page), image)) {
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

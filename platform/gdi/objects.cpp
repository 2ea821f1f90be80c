// The GDI object table: creation, selection and deletion of brushes, pens,
// bitmaps and device contexts, and the system colours.
#include "platform/gdi/objects.h"

#include <cstring>
#include <map>
#include <variant>

namespace platform::gdi {

namespace {

struct Brush {
    std::uint32_t pixel = kWhite;
};
struct Pen {
    std::uint32_t pixel = kBlack;
};
// Comes first in the variant, so a default-constructed slot is already free.
struct Free {};

using Object = std::variant<Free, Brush, Pen, MonoBitmap, DeviceContext>;

// Slots are not erased: a removed object leaves Free behind and its handle waits in free_handles.
// The count in live includes the stock objects, whose handles stay 0 until first asked for.
struct Table {
    std::vector<Object> objects;  // handle h lives at index h - 1
    std::vector<HANDLE> free_handles;
    std::size_t live = 0;
    HBRUSH white_brush = 0;
    HPEN black_pen = 0;
    HBITMAP one_pixel_bitmap = 0;
};

// Constant-initialised, so that the lookups of every drawing call pay no
// guard of a function-local static.
constinit Table instance;

Table& table() {
    return instance;
}

// The handle freed last is reused first; otherwise the table grows by one slot, so the fourth slot
// answers to handle 4. Growth may move the objects, so a pointer from find() or the lookups built
// on it must not be kept across a call to this.
HANDLE add(Object object) {
    Table& t = table();
    HANDLE handle = 0;
    if (!t.free_handles.empty()) {
        handle = t.free_handles.back();
        t.free_handles.pop_back();
    } else {
        // The slot at index 0xFFFE has handle 0xFFFF, the largest that fits 16 bits; one more
        // would wrap to 0, the value that means failure.
        if (t.objects.size() >= 0xFFFF) return 0;
        t.objects.emplace_back();
        handle = static_cast<HANDLE>(t.objects.size());
    }
    t.objects[handle - 1] = std::move(object);
    ++t.live;
    return handle;
}

Object* find(HANDLE handle) {
    Table& t = table();
    // Without the test for 0, the index below would wrap around to far past the end.
    if (handle == 0 || handle > t.objects.size()) return nullptr;
    Object& object = t.objects[handle - 1];
    return std::holds_alternative<Free>(object) ? nullptr : &object;
}

bool is_stock(HANDLE handle) {
    const Table& t = table();
    // Stock fields not yet filled hold 0, so without this test handle 0 would count as stock.
    return handle != 0 &&
           (handle == t.white_brush || handle == t.black_pen || handle == t.one_pixel_bitmap);
}

bool remove(HANDLE handle) {
    Object* object = find(handle);
    if (!object) return false;
    // Reported as success but kept, because the device contexts share these objects.
    if (is_stock(handle)) return true;
    *object = Free{};
    // From here the next add() may give the same number to an object of another kind.
    table().free_handles.push_back(handle);
    --table().live;
    return true;
}

MonoBitmap make_bitmap(int width, int height) {
    MonoBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // Rows are padded to whole 16-bit words: widths 1 to 16 take 2 bytes, and 17 takes (17 + 15) /
    // 16 * 2 = 4.
    bitmap.stride = (width + 15) / 16 * 2;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.stride) * height, 0);
    return bitmap;
}

std::map<std::int16_t, COLORREF>& sys_colors() {
    static std::map<std::int16_t, COLORREF> colours = {{COLOR_WINDOW, RGB(255, 255, 255)},
                                                       {COLOR_WINDOWTEXT, RGB(0, 0, 0)}};
    return colours;
}

}  // namespace

// Made on first use and shared afterwards. If the table is full the field stays 0, and the next
// call tries again.
HBRUSH stock_brush() {
    Table& t = table();
    if (!t.white_brush) t.white_brush = add(Brush{kWhite});
    return t.white_brush;
}

HPEN stock_pen() {
    Table& t = table();
    if (!t.black_pen) t.black_pen = add(Pen{kBlack});
    return t.black_pen;
}

HBITMAP stock_bitmap() {
    Table& t = table();
    if (!t.one_pixel_bitmap) t.one_pixel_bitmap = add(make_bitmap(1, 1));
    return t.one_pixel_bitmap;
}

DeviceContext* find_dc(HDC dc) {
    Object* object = find(dc);
    return object ? std::get_if<DeviceContext>(object) : nullptr;
}

MonoBitmap* find_bitmap(HBITMAP bitmap) {
    Object* object = find(bitmap);
    return object ? std::get_if<MonoBitmap>(object) : nullptr;
}

// The result points into the table itself, so it holds only until an object is added or this brush
// is removed.
const std::uint32_t* find_brush_pixel(HBRUSH brush) {
    Object* object = find(brush);
    const Brush* found = object ? std::get_if<Brush>(object) : nullptr;
    return found ? &found->pixel : nullptr;
}

const std::uint32_t* find_pen_pixel(HPEN pen) {
    Object* object = find(pen);
    const Pen* found = object ? std::get_if<Pen>(object) : nullptr;
    return found ? &found->pixel : nullptr;
}

// Only stock objects made so far are subtracted: after one memory DC in an empty table, live is 4
// and the result 1.
std::size_t live_objects() {
    const Table& t = table();
    std::size_t stock = (t.white_brush != 0) + (t.black_pen != 0) + (t.one_pixel_bitmap != 0);
    return t.live - stock;
}

HDC add_dc(Surface* surface) {
    DeviceContext dc;
    dc.surface = surface;
    // A DC on a surface carries no bitmap, and SelectObject refuses to give it one.
    dc.bitmap = surface ? 0 : stock_bitmap();
    dc.brush = stock_brush();
    dc.pen = stock_pen();
    return add(dc);
}

bool remove_dc(HDC dc) {
    // The lookup comes first so that a brush, pen or bitmap handle is not deleted through this
    // path.
    return find_dc(dc) && remove(dc);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBRUSH CreateSolidBrush(COLORREF colour) {
    return add(Brush{platform::surface_pixel(colour)});
}

HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour) {
    // Only solid pens exist here; every width draws one pixel wide.
    (void)style;
    (void)width;
    return add(Pen{platform::surface_pixel(colour)});
}

HBITMAP CreateBitmap(std::int16_t width, std::int16_t height, BYTE planes, BYTE bits_per_pixel,
                     const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || bits_per_pixel != 1) return 0;
    MonoBitmap bitmap = make_bitmap(width, height);
    // Reads stride * height bytes from the caller, whose rows must be word-padded too: 10 x 3
    // pixels take 6 bytes. With null bits the bitmap stays all zeros, which is black.
    if (bits) std::memcpy(bitmap.bits.data(), bits, bitmap.bits.size());
    return add(std::move(bitmap));
}

LONG SetBitmapBits(HBITMAP handle, DWORD count, const void* bits) {
    MonoBitmap* bitmap = find_bitmap(handle);
    if (!bitmap || !bits) return 0;
    // Extra input is ignored, and a short count leaves the rest of the bitmap as it was.
    const std::size_t n = count < bitmap->bits.size() ? count : bitmap->bits.size();
    std::memcpy(bitmap->bits.data(), bits, n);
    return static_cast<LONG>(n);
}

BOOL DeleteObject(HGDIOBJ object) {
    if (find_dc(object)) return FALSE;  // contexts go through DeleteDC
    return remove(object) ? TRUE : FALSE;
}

// The object's kind is found by trying each lookup in turn. Returns the handle it replaces, so
// that the caller can select it back, or 0 with nothing changed for a bad handle or a bitmap
// offered to a surface DC.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) return 0;
    HGDIOBJ previous = 0;
    if (find_brush_pixel(object)) {
        previous = dc->brush;
        dc->brush = object;
    } else if (find_pen_pixel(object)) {
        previous = dc->pen;
        dc->pen = object;
    } else if (find_bitmap(object) && !dc->surface) {
        previous = dc->bitmap;
        dc->bitmap = object;
    }
    return previous;
}

// The argument is ignored; the new DC starts on the shared one-pixel bitmap.
HDC CreateCompatibleDC(HDC) {
    return add_dc(nullptr);
}

BOOL DeleteDC(HDC dc) {
    return remove_dc(dc) ? TRUE : FALSE;
}

COLORREF GetSysColor(std::int16_t index) {
    const auto& colours = sys_colors();
    // Uses find rather than [], so asking for an unknown index gives black without adding an
    // entry.
    const auto found = colours.find(index);
    return found == colours.end() ? RGB(0, 0, 0) : found->second;
}

namespace platform {

HDC create_surface_dc(Surface* surface) {
    // A null surface would make add_dc build a memory DC instead.
    return surface ? gdi::add_dc(surface) : 0;
}

void record_drawing(HDC dc, DrawingRecorder* recorder) {
    gdi::DeviceContext* context = gdi::find_dc(dc);
    if (context != nullptr && context->surface != nullptr) context->recorder = recorder;
}

void release_surface_dc(HDC dc) {
    gdi::remove_dc(dc);
}

void set_sys_color(std::int16_t index, COLORREF colour) {
    gdi::sys_colors()[index] = colour;
}

// Swaps red and blue, since a COLORREF keeps red in its low byte: 0x00332211 becomes 0x00112233.
// The top byte is dropped.
std::uint32_t surface_pixel(COLORREF colour) {
    const std::uint32_t red = colour & 0xFF;
    const std::uint32_t green = (colour >> 8) & 0xFF;
    const std::uint32_t blue = (colour >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

std::size_t live_gdi_objects() {
    return gdi::live_objects();
}

}  // namespace platform

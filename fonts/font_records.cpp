// The magnification table and the record helpers of the font list.
#include "fonts/font_records.h"

#include "platform/kernel.h"

font_entry* lock_font(HGLOBAL font) {
    if (font == 0) return nullptr;
    return static_cast<font_entry*>(GlobalLock(font));
}

void clear_chars(font_entry* font) {
    for (char_entry& c : font->chars) c = char_entry{};
}

// Whole and half magsteps (powers of 1.2 and of its square root) and the
// factors 1.25 and 1.5, each the double that this decimal reads back as.
const double mag_table[mag_table_size] = {
    0.2018819,
    0.2211505,
    0.2422583,
    0.2653806,
    0.2907099972336534,
    0.3185461782279562,
    0.34885205904206673,
    0.382148283938928,
    0.4186224708504801,
    0.45857794072671365,
    0.5023469650205762,
    0.5502935288720564,
    0.6028163580246914,
    0.6603522346464676,
    0.7233796296296297,
    0.7924226815757611,
    0.8680555555555556,
    0.9509072178909134,
    1.0,
    1.0416666666666667,
    1.0954451150103321,
    1.141088661469096,
    1.2,
    1.25,
    1.3145341380123987,
    1.3693063937629153,
    1.44,
    1.5,
    1.6431676725154984,
    1.728,
    1.8,
    2.0736,
    2.16,
    2.48832,
    2.592,
    2.985984,
    3.1104,
    3.73248,
    4.478976,
    5.3747712,
    5.887766855338222,
};

int32 mag_number(int i) {
    return trunc_to_int32(1000.0 * mag_table[i] + rounding_addend);
}

namespace {

// The mag number of the midpoint between entry i and the one below it.
uint32 switching_point(int i) {
    return static_cast<uint32>(
        trunc_to_int32(1000.0 * (mag_table[i - 1] + mag_table[i]) / 2.0 + rounding_addend));
}

// Unsigned throughout, so a negative value compares as a huge one and lands on the top entry.
int nearest_index(uint32 value) {
    for (int i = 1; i < mag_table_size; ++i) {
        const uint32 t = static_cast<uint32>(mag_number(i));
        if (value == t) return i;
        if (value > t) continue;
        return switching_point(i) > value ? i - 1 : i;
    }
    return mag_table_size - 1;
}

}  // namespace

double find_magnification(int32 value) {
    const int index = nearest_index(static_cast<uint32>(value));
    mag_index = static_cast<int16>(index);
    return mag_table[index];
}

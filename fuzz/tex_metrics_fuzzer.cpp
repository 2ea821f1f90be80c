// VF and TFM files of the TeX installation: the input is read as a virtual
// font and as a TFM file; whatever the bytes, the readers end with a verdict,
// and every packet they accept lies inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fonts/tfm_widths.h"
#include "fonts/virtual_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    virtual_font vf;
    if (parse_virtual_font(bytes, &vf)) {
        for (const vf_packet& p : vf.packets) {
            if (p.present && static_cast<std::size_t>(p.start) + p.length > size) std::abort();
        }
    }
    int32 widths[256];
    parse_tfm_widths(bytes, widths);
    return 0;
}

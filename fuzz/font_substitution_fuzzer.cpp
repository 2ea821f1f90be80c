// The font substitution file: the input is the file; a few fonts, at mag
// numbers of the table and beside it, are looked up in it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "fonts/font_substitution.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/user.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::HeadlessHost host;
    reset_viewer_state();
    platform::reset_user_state();
    platform::set_host(&host);
    const fuzz::Scratch scratch;
    const std::string path = scratch.write("fonts.sub", data, size);
    std::snprintf(subst_file_name, sizeof subst_file_name, "%s", path.c_str());
    struct Lookup {
        const char* name;
        int16 mag;
    };
    static const Lookup lookups[] = {
        {"cmr10", 1000}, {"cmss10", 868}, {"CMSS10", 1500}, {"cmfoo", 502},
        {"", 0},         {"cmr10", -1},   {"x", 32767},
    };
    for (const Lookup& lookup : lookups) {
        char target[257];
        int16 target_mag = 0;
        if (fontsub(target, sizeof target, &target_mag, lookup.name, lookup.mag)) {
            if (std::memchr(target, '\0', sizeof target) == nullptr) std::abort();
        }
    }
    if (subst_file != nullptr) {
        std::fclose(subst_file);
        subst_file = nullptr;
    }
    host.clear_log();
    return 0;
}

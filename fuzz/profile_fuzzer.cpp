// The profile: the input is the settings file. The viewer's keys are read
// with its buffer sizes, one is written, and what was written must read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_files.h"
#include "platform/kernel.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "profile: %s\n", what);
        std::abort();
    }
}

// Reads with a buffer one byte larger than `size` allows, so that a copy past
// `size` shows as a changed guard byte.
void read_key(const char* section, const char* key, std::int16_t size) {
    char buffer[600];
    std::memset(buffer, 'G', sizeof buffer);
    const std::int16_t copied = GetProfileString(section, key, "dflt", buffer, size);
    check(copied >= 0 && copied < size, "count outside the buffer");
    check(buffer[copied] == '\0', "no zero after the copied characters");
    check(buffer[size] == 'G', "write past the buffer");
}

std::string whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const std::string path = scratch.write("foliovue.ini", data, size);
    platform::set_profile_path(path);
    for (const char* key : {"subfile", "fontpath", "params", "missing"}) {
        for (std::int16_t buffer_size : {1, 2, 96, 512}) read_key("foliovue", key, buffer_size);
    }
    read_key("", "", 96);
    read_key("FolioVue", "PARAMS", 96);
    check(WriteProfileString("foliovue", "params", "1 1.000000e+00 1.000000e+00") != 0,
          "write refused");
    char back[96];
    GetProfileString("foliovue", "params", "", back, sizeof back);
    check(std::strcmp(back, "1 1.000000e+00 1.000000e+00") == 0, "written value not read back");
    // Saving the same value again changes no byte of the file.
    const std::string saved = whole_file(path);
    check(WriteProfileString("foliovue", "params", back) != 0, "second write refused");
    check(whole_file(path) == saved, "a second save of the same value changed the file");
    // Removal takes the key that counts; a second copy of it in the same
    // section may then count, so only the refusal is checked here.
    check(WriteProfileString("foliovue", "fontpath", nullptr) != 0, "removal refused");
    return 0;
}

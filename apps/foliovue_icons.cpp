// foliovue-icons DIR: writes the program's icon into DIR as a desktop's icon
// theme wants it: hicolor/NxN/apps/foliovue.png at each size and
// hicolor/scalable/apps/foliovue.svg. Run by the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/icon_image.h"
#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

namespace {

// Edge lengths of square images; the loop in main derives both the folder and the picture from
// each entry, so a new size needs only a new number here.
constexpr int icon_sizes[] = {16, 32, 48, 64, 128, 256};
constexpr const char* icon_name = "foliovue";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: foliovue-icons DIR\n");
        return 2;
    }
    // Must come before the lookup, which finds the icon by its name; a null result ends the run
    // with status 1 before any folder is made.
    register_dvi_icon();
    const platform::IconResource* icon = platform::find_icon("Dviicon");
    if (icon == nullptr) return 1;
    const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
    for (const int size : icon_sizes) {
        // For 48 this gives "48x48", and so the file DIR/hicolor/48x48/apps/foliovue.png.
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = theme / folder / "apps";
        // Makes missing parents too and accepts folders that already exist, so a repeated run into
        // the same DIR works.
        std::filesystem::create_directories(apps);
        const std::filesystem::path file = apps / (std::string(icon_name) + ".png");
        // The first failure ends the run: sizes already written stay, and the SVG is not
        // attempted.
        if (!platform::write_icon_png(*icon, size, file.string())) {
            std::fprintf(stderr, "foliovue-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    const std::filesystem::path scalable = theme / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    std::ofstream svg(scalable / (std::string(icon_name) + ".svg"));
    svg << platform::icon_svg(*icon);
    // A stream that failed to open stays failed through the write, so this test yields status 1
    // for that case as well.
    return svg.good() ? 0 : 1;
}

// Where the profile lives: $FOLIOVUE_INI, else the XDG configuration folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/kernel.h"

namespace {

std::string override_path;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string home_folder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string(".");
}

}  // namespace

namespace platform {

std::string default_profile_path() {
    std::string explicit_path = environment("FOLIOVUE_INI");
    if (!explicit_path.empty()) return explicit_path;
    // XDG says a relative value is to be ignored.
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home_folder() + "/.config";
    return config + "/foliovue/foliovue.ini";
}

// An empty path goes back to the default.
void set_profile_path(const std::string& path) {
    override_path = path;
}

const std::string& profile_path() {
    static std::string current;
    current = override_path.empty() ? default_profile_path() : override_path;
    return current;
}

}  // namespace platform

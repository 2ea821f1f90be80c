/*
 * Writes one entry to the profile and, when that fails, shows an error naming the profile's path
 * before returning false.
 */
#include "shell/saved_settings.h"

#include "core/messages.h"
#include "core/names.h"
#include "platform/kernel.h"

bool save_setting(const char* key, const char* value) {
    if (WriteProfileString(profile_section, key, value)) return true;
    show_error(format_message("The setting could not be saved to [%s]; the file is left as it was.",
                              platform::profile_path().c_str()));
    return false;
}

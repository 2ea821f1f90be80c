// Saving one setting to the profile, with a box when it cannot be saved.
#pragma once

#include "core/state.h"

// True when saved; otherwise the user has been told and the file is as it was.
bool save_setting(const char* key, const char* value);

// The layout shared by the Font Path, Font Substitution and Goto dialogs: a
// label, one edit field, Ok and Cancel.
#pragma once

#include "platform/resources.h"

platform::DialogResource entry_dialog(const char* label);

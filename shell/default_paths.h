// The bundled font tree and substitution file that the file-setting dialogs
// offer when the profile names none.
#pragma once

#include <string>

std::string default_font_path();   // data directory + "/pk/"
std::string default_subst_file();  // data directory + "/fonts.sub"

// The program's own names: the one window class, menu and accelerator table,
// the caption of an untitled window, and the profile section of its settings.
#pragma once

constexpr char program_name[] = "Foliovue";
constexpr char program_title[] = "TeX Previewer";
constexpr char profile_section[] = "foliovue";

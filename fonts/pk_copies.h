// The PK files of the open document, each read whole the first time it is
// opened and served from that copy afterwards: a glyph decoded later comes from
// the file the directory was read from, whatever has happened to it since.
#pragma once

#include "core/state.h"

// A stream over the copy of path (read now when there is none yet), or none
// when it is not a regular file that can be read.
stream open_pk_copy(const char* path);

// The document is closed: its copies go.
void forget_pk_copies();

// A reload starts a new set of copies; the fonts it keeps bring theirs along
// (keep_pk_copy), the others are read afresh. At the end the new set stays
// (the reload succeeded) or the old one comes back.
void begin_pk_copy_set();
void keep_pk_copy(const char* path);
void end_pk_copy_set(bool keep_new);

// Opening a DVI file: preamble, postamble, fonts, conversion factor and the
// page table; closing it again.
#pragma once

#include "core/memory_stream.h"
#include "core/state.h"

int16 open_document(const char* path);
void close_document();
int16 find_postamble();
int16 read_postamble();
int16 getpgtab(int32 last_bop);
void skip_font_def();

// Loads the document from a copy of its file already read (null: it could not
// be opened); path names it in the title and the messages.
int16 load_document(const char* path, file_bytes bytes);
// Closes the DVI stream and the open PK streams, nothing else.
void close_document_files();
// "TeX Previewer - " and the file name, then note.
void set_document_title(const char* path, const char* note);
// While set, loading lets no message through to the window procedure.
extern bool loading_quietly;

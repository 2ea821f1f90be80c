// Opening a DVI file: preamble, postamble, fonts, conversion factor and the
// page table; closing it again.
#pragma once

#include "core/memory_stream.h"
#include "core/state.h"

// Reads the file at path whole and loads it (load_document), with the
// hourglass meanwhile. Returns 0, or 1 once a box has said why not.
int16 open_document(const char* path);
// Closes the files, frees every font record, gives the window back its plain
// title and leaves document_open 0.
void close_document();
// Positions dvi_file at the postamble that the trailer's pointer names.
// Returns 0, or 1 after the box "Bad end of DVI file".
int16 find_postamble();
// Reads the postamble: dvi_num, dvi_den, dvi_mag and conv set, the fonts
// defined into font_list, then the page table (getpgtab). Returns 0, or 1
// after a box, or silently when abort_loading was set meanwhile.
int16 read_postamble();
// Follows the back pointers from last_bop and fills page_table, first page
// first, and page_count. Returns 0, or 1 after a box.
int16 getpgtab(int32 last_bop);

// Loads the document from a copy of its file already read (null: it could not
// be opened); path names it in the title and the messages. dvi_file then
// reads that copy. Returns 0 with the title set, or 1 after a box.
int16 load_document(const char* path, file_bytes bytes);
// Closes the DVI stream and the open PK streams, nothing else.
void close_document_files();
// "TeX Previewer - " and the file name, then note.
void set_document_title(const char* path, const char* note);
// While set, loading lets no message through to the window procedure.
extern bool loading_quietly;

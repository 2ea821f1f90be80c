// PK files made by mktexpk for the TeX installation: several runs at a time
// (one per core), the most wanted first, each in a scratch directory of its
// own with METAFONT's transcript kept off the terminal.
#pragma once

#include <string>

enum class font_job_state { none, waiting, running, made, failed };

// rank 0 comes before rank 1 (the fonts of the page about to be shown).
// A font already queued keeps its job, moved forward if the rank is smaller.
void queue_font_making(const char* name, int dpi, int rank);

font_job_state font_job(const char* name, int dpi);
inline bool font_job_pending(font_job_state s) {
    return s == font_job_state::waiting || s == font_job_state::running;
}
// The PK file made (state made); the last lines of mktexpk's output (failed).
std::string font_job_path(const char* name, int dpi);
std::string font_job_log_tail(const char* name, int dpi);

// Whether every job of rank 0 (every job, when all is true) is finished.
bool font_making_done(bool all);
// Sleeps until a job finishes or ms milliseconds have passed.
void wait_for_font_jobs(int ms);

// "Making fonts: 5 of 14, cmbx12 at 100 dpi" while jobs are pending; else empty.
std::string font_making_progress();

// Waits for every run to end, then stops the thread that runs them (a later
// job starts it again), so that the process can fork.
void settle_font_making();

// Kills every run (with its METAFONT) and forgets all jobs. mktexpk moves a
// finished file into place with one rename, so no partial PK file remains
// where kpathsea looks.
void abort_font_making();

// Runs the gs program on a PostScript program from memory and reads back one
// page of RGB pixels: always with -dSAFER (the program comes from a document
// and may read and write no files), in an empty temporary folder of its own
// that is removed after it, with no GS_OPTIONS from the environment, and
// killed when it runs past its time limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

struct rgb_raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, top row first
};

// What a run takes of the process's environment. kpathsea changes the
// environment on the window's thread, so a run on a worker thread is given
// this, read beforehand on the window's thread, and reads none of it itself.
struct ghostscript_setting {
    std::string program;                   // gs's full path through PATH ("gs" when none)
    std::vector<std::string> environment;  // without GS_OPTIONS and the temporary folders
    std::string temporary_base;            // where each run's own folder is made
};
ghostscript_setting ghostscript_setting_now();

// How long Ghostscript may take for one figure or one page's PostScript layer.
extern int figure_time_limit_ms;

// How gs draws: its resolution, whether edges are anti-aliased, and where
// what the program writes on its standard output and error goes (kept up to
// most_message_bytes, the rest dropped); the setting (null: read now, on
// this thread), and a stop that kills gs when it is asked (as the time limit
// does).
struct ghostscript_options {
    double dots_per_inch = 72;
    bool anti_aliased = true;
    std::string* messages = nullptr;
    std::size_t most_message_bytes = 1u << 20;
    bool program_from_file = false;  // written to the run's folder rather than piped
    const ghostscript_setting* setting = nullptr;
    std::stop_token stop;
};

// The page is width x height pixels at 72 dots per inch: one PostScript unit
// is one pixel. Null when gs could not start, failed, drew no page or took
// longer than time_limit_ms.
std::optional<rgb_raster> run_ghostscript(const std::string& program, int width, int height,
                                          int time_limit_ms);
std::optional<rgb_raster> run_ghostscript(const std::string& program, int width, int height,
                                          int time_limit_ms, const ghostscript_options& options);

// What a program paints on a width x height page at 72 dots per inch, as
// gs's bbox device finds it, in PostScript units from the page's lower left
// corner and cut to the page; empty (right <= left) when it paints nothing.
// Null when gs could not start, failed, took longer than time_limit_ms or
// printed so much that the report was lost.
struct painted_extent {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
};
std::optional<painted_extent> ghostscript_painted_extent(const std::string& program, int width,
                                                         int height, int time_limit_ms);
// The same with the setting and stop of `options` (its messages and edges are the run's own).
std::optional<painted_extent> ghostscript_painted_extent(const std::string& program, int width,
                                                         int height, int time_limit_ms,
                                                         ghostscript_options options);
// The extent in the last "%%HiResBoundingBox:" line of the bbox device's
// report (what the program printed itself comes before it, and may forge
// one), cut to the page; null without one of four finite numbers.
std::optional<painted_extent> read_painted_extent(const std::string& report, int width, int height);

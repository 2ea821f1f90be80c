#include "dvi/figure_rasters.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "dvi/ghostscript.h"
#include "platform/desktop.h"
#include "platform/host.h"

void (*when_figure_made)() = nullptr;

namespace {

constexpr std::size_t max_figure_file_bytes = 64u << 20;
constexpr std::size_t max_cached_bytes = 256u << 20;

std::map<std::string, rgb_raster> cache;         // by raster_key
std::map<std::string, pixel_box> painted_parts;  // by painted_key
std::size_t cached_bytes = 0;
std::set<std::string> failed;  // by file_key
// Jobs not yet done: their raster_key, and the file_key of each, so that a
// figure waits for the outcome of its first run before it is run at another
// size.
std::map<std::string, platform::BackgroundJobId> jobs;
std::multiset<std::string> files_in_jobs;

std::string file_key(const figure_raster_request& r) {
    char when[64];
    std::snprintf(when, sizeof when, "\n%lld.%ld", static_cast<long long>(r.file.st_mtim.tv_sec),
                  r.file.st_mtim.tv_nsec);
    std::string key = r.path + when;
    for (const std::string& name : r.header_names) key += "\n" + name;
    return key;
}

std::string raster_key(const figure_raster_request& r) {
    char box[320];
    std::snprintf(box, sizeof box, "\n%g %g %g %g\n%lldx%lld\n%lld %lld %lldx%lld", r.llx, r.lly,
                  r.urx, r.ury, r.whole.width, r.whole.height, r.part.left, r.part.top,
                  r.part.width, r.part.height);
    return file_key(r) + box;
}

std::string painted_key(const figure_raster_request& r) {
    char sheet[160];
    std::snprintf(sheet, sizeof sheet, "\npainted on %lld %lld %lldx%lld", r.sheet.left,
                  r.sheet.top, r.sheet.width, r.sheet.height);
    figure_raster_request whole_box = r;
    whole_box.part = {};
    return raster_key(whole_box) + sheet;
}

// The PostScript of an EPS file; a DOS EPS binary header leads to it.
std::optional<std::string> read_postscript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return std::nullopt;
    const unsigned char dos_magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
    if (bytes.size() >= 12 &&
        std::equal(dos_magic, dos_magic + 4, bytes.begin(),
                   [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
        auto le32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return static_cast<std::size_t>(v);
        };
        const std::size_t start = le32(4), length = le32(8);
        if (start > bytes.size() || length > bytes.size() - start) return std::nullopt;
        return bytes.substr(start, length);
    }
    return bytes;
}

// Each header as a string run inside stopped: a prologue that fails (one
// written for dvips's own dictionaries, say) leaves the figure to be drawn.
std::string header_programs(const std::vector<std::string>& paths) {
    std::string program;
    for (const std::string& path : paths) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 ||
            static_cast<std::size_t>(st.st_size) > max_figure_file_bytes)
            continue;
        const std::optional<std::string> text = read_postscript(path);
        if (!text) continue;
        static constexpr char hex[] = "0123456789abcdef";
        program += "mark { <";
        for (std::size_t i = 0; i < text->size(); ++i) {
            const auto c = static_cast<unsigned char>((*text)[i]);
            program += hex[c >> 4];
            program += hex[c & 15];
            if (i % 64 == 63) program += '\n';
        }
        program += "> cvx exec } stopped cleartomark\n";
    }
    return program;
}

// The figure's box, scaled to the whole raster, of which the part is the
// page Ghostscript draws; in a save and restore of its own, its showpage made
// harmless as dvips makes it.
std::string figure_program(const figure_raster_request& r, const std::string& headers,
                           const std::string& eps) {
    char head[384];
    std::snprintf(head, sizeof head,
                  "/FolioVueFigureState save def\n/showpage {} def\n%lld %lld translate\n"
                  "%.6f %.6f scale %.6f %.6f translate\n%%%%BeginDocument\n",
                  -r.part.left, r.part.bottom() - r.whole.height,
                  static_cast<double>(r.whole.width) / (r.urx - r.llx),
                  static_cast<double>(r.whole.height) / (r.ury - r.lly), -r.llx, -r.lly);
    return headers + head + eps + "\n%%EndDocument\nFolioVueFigureState restore\nshowpage\n";
}

// The extent, counted up from the sheet's bottom edge, as a part of the sheet.
pixel_box painted_part_of(const painted_extent& e, const figure_raster_request& r) {
    constexpr long long spare = 1;
    const pixel_box& sheet = r.sheet;
    long long left = 0, top = 0, right = r.whole.width, bottom = r.whole.height;
    if (!e.empty()) {
        const long long ink_left = sheet.left + static_cast<long long>(std::floor(e.left));
        const long long ink_right = sheet.left + static_cast<long long>(std::ceil(e.right));
        const long long ink_top = sheet.bottom() - static_cast<long long>(std::ceil(e.top));
        const long long ink_bottom = sheet.bottom() - static_cast<long long>(std::floor(e.bottom));
        if (ink_left < left) left = ink_left - spare;
        if (ink_top < top) top = ink_top - spare;
        if (ink_right > right) right = ink_right + spare;
        if (ink_bottom > bottom) bottom = ink_bottom + spare;
    }
    return pixel_box{left, top, right - left, bottom - top}.intersection(sheet);
}

// What a job makes: a raster of the part, or the painted part of the sheet.
struct job_result {
    std::optional<rgb_raster> raster;
    std::optional<pixel_box> painted;
    bool made() const { return raster || painted; }
};

// What a job does, on whichever thread: it reads the files and runs gs,
// touching nothing else.
struct raster_job {
    figure_raster_request request;
    bool painted_part = false;
    std::vector<std::string> header_paths;
    ghostscript_setting setting;
    int time_limit_ms = 0;

    job_result run(std::stop_token stop) const {
        job_result result;
        if (static_cast<std::size_t>(request.file.st_size) > max_figure_file_bytes) return result;
        const std::optional<std::string> eps = read_postscript(request.path);
        if (!eps) return result;
        ghostscript_options options;
        options.setting = &setting;
        options.stop = std::move(stop);
        const std::string headers = header_programs(header_paths);
        if (painted_part) {
            figure_raster_request on_sheet = request;
            on_sheet.part = request.sheet;
            const std::optional<painted_extent> e = ghostscript_painted_extent(
                figure_program(on_sheet, headers, *eps), static_cast<int>(request.sheet.width),
                static_cast<int>(request.sheet.height), time_limit_ms, options);
            if (e) result.painted = painted_part_of(*e, request);
            return result;
        }
        result.raster = run_ghostscript(
            figure_program(request, headers, *eps), static_cast<int>(request.part.width),
            static_cast<int>(request.part.height), time_limit_ms, options);
        return result;
    }
};

raster_job job_for(const figure_raster_request& r, bool painted_part) {
    raster_job job;
    job.request = r;
    job.painted_part = painted_part;
    job.request.header_paths = nullptr;
    if (r.header_paths) job.header_paths = r.header_paths();
    job.setting = ghostscript_setting_now();
    job.time_limit_ms = figure_time_limit_ms;
    return job;
}

void keep(const std::string& key, const std::string& file, job_result result) {
    if (!result.made()) {
        failed.insert(file);
        return;
    }
    if (result.painted) {
        painted_parts[key] = *result.painted;
        return;
    }
    if (cached_bytes + result.raster->rgb.size() > max_cached_bytes) {
        cache.clear();
        painted_parts.clear();
        cached_bytes = 0;
    }
    cached_bytes += result.raster->rgb.size();
    cache[key] = std::move(*result.raster);
}

void start_job(const std::string& key, const std::string& file, raster_job job) {
    auto result = std::make_shared<job_result>();
    auto work = [job = std::move(job), result](std::stop_token stop) { *result = job.run(stop); };
    void (*const made)() = when_figure_made;
    auto done = [key, file, result, made] {
        jobs.erase(key);
        if (const auto in_jobs = files_in_jobs.find(file); in_jobs != files_in_jobs.end())
            files_in_jobs.erase(in_jobs);
        keep(key, file, std::move(*result));
        made();
    };
    files_in_jobs.insert(file);
    jobs[key] = platform::start_background_job(std::move(work), std::move(done));
}

// Runs the job here, or starts it unless it (or another of the same file,
// whose outcome it waits for) is under way; true when it has been run here.
bool make(const std::string& key, const std::string& file, const figure_raster_request& request,
          bool painted_part) {
    if (when_figure_made == nullptr) {
        keep(key, file, job_for(request, painted_part).run({}));
        return true;
    }
    if (jobs.count(key) == 0 && files_in_jobs.count(file) == 0)
        start_job(key, file, job_for(request, painted_part));
    return false;
}

// Jobs that the platform forgot (a reset) give no outcome any more.
void forget_lost_jobs() {
    if (!jobs.empty() && platform::background_jobs_pending() == 0) {
        jobs.clear();
        files_in_jobs.clear();
    }
}

}  // namespace

figure_raster find_figure_raster(const figure_raster_request& request) {
    forget_lost_jobs();
    const std::string file = file_key(request);
    const std::string key = raster_key(request);
    for (bool made_here = false;; made_here = true) {
        if (failed.count(file) != 0) return {figure_raster_state::failed, nullptr};
        if (const auto found = cache.find(key); found != cache.end())
            return {figure_raster_state::ready, &found->second};
        if (made_here || !make(key, file, request, false))
            return {figure_raster_state::pending, nullptr};
    }
}

figure_painted_part find_painted_part(const figure_raster_request& request) {
    forget_lost_jobs();
    const std::string file = file_key(request);
    const std::string key = painted_key(request);
    for (bool made_here = false;; made_here = true) {
        if (failed.count(file) != 0) return {figure_raster_state::failed, {}};
        if (const auto found = painted_parts.find(key); found != painted_parts.end())
            return {figure_raster_state::ready, found->second};
        if (made_here || !make(key, file, request, true)) return {figure_raster_state::pending, {}};
    }
}

void cancel_figure_jobs() {
    for (const auto& [key, id] : jobs) platform::cancel_background_job(id);
    jobs.clear();
    files_in_jobs.clear();
}

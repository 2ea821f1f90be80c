// foliovue-render: runs the viewer on the headless host with a file on its
// command line, applies the steps given as options as a user would, and
// writes the client area as a PNG.
#include <vector>

#include "apps/render/batch.h"
#include "apps/render/options.h"
#include "apps/render/session.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "platform/kernel.h"
#include "shell/dark_pages.h"
#include "shell/winmain.h"

namespace {

// One run of the viewer; returns the exit status.
int run_viewer(const render::Options& options) {
    if (!options.ini.empty()) platform::set_profile_path(options.ini);
    smooth_preset = options.smooth ? smooth_source::forced_on : smooth_source::forced_off;
    dark_preset = options.dark ? dark_source::forced_on : dark_source::forced_off;
    render::RenderHost host;
    host.set_initial_client_size(options.client_width, options.client_height);
    platform::set_host(&host);
    for (const int answer : options.answers) host.queue_answer(answer);
    const std::vector<render::Step> steps = render::take_start_steps(options);
    for (const render::Step& step : steps) render::queue_step(host, step);
    render::Outcome outcome;
    render::Batch batch;
    if (!render::writes_png_pages(options)) {
        host.queue_action(
            [&] { render::after_paint(host, [&] { render::finish(options, outcome); }); });
    } else {
        host.queue_action([&] {
            render::after_paint(host, [&] { render::start_batch(host, options, outcome, batch); });
        });
    }

    foliovue_main(options.file.c_str());

    platform::set_host(nullptr);
    return render::wait_for_workers(batch, render::exit_status(outcome));
}

}  // namespace

int main(int argc, char** argv) {
    render::Options options;
    const int status = render::parse_options(argc, argv, options);
    if (status >= 0) return status;
    return run_viewer(options);
}

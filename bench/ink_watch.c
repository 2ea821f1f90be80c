/* ink_watch: starts a program on the X display and prints how many
 * milliseconds passed from its start until the screen last changed, once it
 * has stayed the same for a quiet period: for a previewer, the moment its
 * first page is drawn and the ink is stable. The program is then ended.
 *
 *   ink_watch QUIET_MS TIMEOUT_MS WIDTH HEIGHT -- PROGRAM [ARGS...]
 *
 * Only the top left WIDTH x HEIGHT of the screen is watched. Exit status 0
 * with the time on standard output; 1 when the screen never changed or never
 * settled before the timeout. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* FNV-1a over the pixels of the watched area. */
static uint64_t screen_hash(Display* display, Window root, int width, int height) {
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)width, (unsigned)height, AllPlanes,
                              ZPixmap);
    if (image == NULL) return 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = (const unsigned char*)image->data + (size_t)y * image->bytes_per_line;
        for (int x = 0; x < image->bytes_per_line; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    XDestroyImage(image);
    return hash;
}

int main(int argc, char** argv) {
    if (argc < 7 || strcmp(argv[5], "--") != 0) {
        fprintf(stderr, "usage: ink_watch QUIET_MS TIMEOUT_MS WIDTH HEIGHT -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const double quiet = atof(argv[1]);
    const double timeout = atof(argv[2]);
    const int width = atoi(argv[3]);
    const int height = atoi(argv[4]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "ink_watch: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const uint64_t blank = screen_hash(display, root, width, height);

    const double start = now_ms();
    if (getenv("INK_TRACE")) fprintf(stderr, "TRACE %.3f start\n", start);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[6], argv + 6);
        _exit(127);
    }
    uint64_t last = blank;
    double last_change = -1;
    int status = 1;
    int exited = 0;
    for (;;) {
        const uint64_t hash = screen_hash(display, root, width, height);
        const double t = now_ms();
        if (hash != last) {
            if (getenv("INK_TRACE")) fprintf(stderr, "TRACE %.3f screen change\n", t);
            last = hash;
            last_change = t;
        }
        if (last_change >= 0 && hash != blank && t - last_change >= quiet) {
            printf("%.1f\n", last_change - start);
            if (getenv("INK_TRACE")) fprintf(stderr, "TRACE %.3f ink stable\n", last_change);
            status = 0;
            break;
        }
        if (t - start > timeout) break;
        if (waitpid(child, NULL, WNOHANG) == child) {
            exited = 1;
            break;
        }
    }
    if (!exited) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    XCloseDisplay(display);
    return status;
}

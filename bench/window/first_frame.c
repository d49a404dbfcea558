/* Starts a program and reports how long it took until its first window was
 * mapped on the X display, and until the program first drew into it, then
 * its resident memory once it has sat idle. Everything is watched from
 * outside: each new top-level window gets a DAMAGE object as it is created,
 * before it can be drawn into, and the first damage to a mapped one is the
 * first painted frame. So the product and the floor are timed the same way,
 * and neither is changed to be measured.
 * Usage: first_frame IDLE_MS PROGRAM [ARGS...]   prints: MAP_MS FRAME_MS RSS_KB */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long rss_kb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    }
    fclose(f);
    return kb;
}

/* A window made and then gone before it was watched has nothing to report. */
static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

enum { kMostWindows = 64 };

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_frame IDLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int idle_ms = atoi(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "first_frame: the display has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }

    Window mapped_windows[kMostWindows];
    int mapped_count = 0;
    double mapped = -1, painted = -1;
    const int fd = ConnectionNumber(display);
    while (painted < 0 && now_ms() - start < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify) {
                if (mapped < 0) mapped = now_ms() - start;
                if (mapped_count < kMostWindows) mapped_windows[mapped_count++] = event.xmap.window;
            } else if (event.type == damage_event + XDamageNotify) {
                const Drawable drawn = ((XDamageNotifyEvent*)&event)->drawable;
                for (int i = 0; i < mapped_count; ++i) {
                    if (mapped_windows[i] == drawn && painted < 0) painted = now_ms() - start;
                }
            }
        }
        if (painted >= 0) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval wait = {0, 50000};
        select(fd + 1, &fds, NULL, NULL, &wait);
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
    }
    if (painted < 0) {
        fprintf(stderr, "first_frame: %s %s\n", argv[2],
                mapped < 0 ? "mapped no window" : "drew nothing into its window");
        kill(pid, SIGKILL);
        return 1;
    }
    usleep((useconds_t)idle_ms * 1000);
    const long kb = rss_kb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    XCloseDisplay(display);
    printf("%.1f %.1f %ld\n", mapped, painted, kb);
    return 0;
}

/* Starts a command and prints the milliseconds until it maps its first
 * top-level window on the X server of $DISPLAY, then ends the command.
 *   bench_first_window_wait [--timeout S] command [arguments...]
 * The root window's map events are watched before the command starts, so no
 * poll interval rounds the figure (xdotool's --sync waits in half seconds).
 * A window counts once it is mapped and names the command's process in
 * _NET_WM_PID (set before or after the map). Prints -1 when no window came
 * within the timeout (default 60 s); exit status 0 either way, 2 on misuse. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The process the window names, or 0. */
static long window_pid(Display* d, Window w, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = 0;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* a window that went away meanwhile */
}

/* A mapped window of the process; its property changes are watched otherwise. */
static int counts(Display* d, Window w, Atom pidAtom, pid_t child) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    if (window_pid(d, w, pidAtom) == (long)child) return 1;
    XSelectInput(d, w, PropertyChangeMask);
    return 0;
}

int main(int argc, char** argv) {
    int first = 1;
    double timeout = 60.0;
    if (argc > 2 && strcmp(argv[1], "--timeout") == 0) {
        timeout = atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [--timeout S] command [arguments...]\n", argv[0]);
        return 2;
    }
    /* A server that restarts after its last client refuses for a moment. */
    Display* d = XOpenDisplay(NULL);
    for (int i = 0; !d && i < 100; ++i) {
        usleep(20000);
        d = XOpenDisplay(NULL);
    }
    if (!d) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(ConnectionNumber(d));
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[first], argv + first);
        _exit(127);
    }

    double found = -1;
    const double end = start + timeout * 1000.0;
    int ended = 0;
    while (found < 0 && !ended) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            Window w = 0;
            if (e.type == MapNotify && e.xmap.event == root) w = e.xmap.window;
            if (e.type == PropertyNotify && e.xproperty.atom == pidAtom) w = e.xproperty.window;
            if (w && counts(d, w, pidAtom, child)) {
                found = now_ms() - start;
                break;
            }
        }
        if (found >= 0) break;
        if (waitpid(child, NULL, WNOHANG) == child) ended = 1;
        const double left = end - now_ms();
        if (left <= 0) break;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, left < 50 ? (int)left + 1 : 50);
    }
    printf("%.0f\n", found);
    fflush(stdout);
    if (!ended) {
        kill(child, SIGTERM);
        for (int i = 0; i < 100 && !ended; ++i) {
            if (waitpid(child, NULL, WNOHANG) == child) ended = 1;
            else usleep(20000);
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
        }
    }
    XCloseDisplay(d);
    return 0;
}

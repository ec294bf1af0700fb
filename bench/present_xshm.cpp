// present_xshm: a bare Xlib window shown from a picture in shared memory.
#include "bench/present_xshm.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>  // usleep

#include <cerrno>

// Everything one shown window needs; the image's data points into the shared segment, and width
// and height are kept for each put.
struct XShmWindow {
    Display* display;
    Window window;
    XShmSegmentInfo segment;
    XImage* image;
    GC gc;
    int width, height;
};

XShmWindow* OpenXShmWindow(int width, int height) {
    // A display that has just started may turn the first connection away
    // (EAGAIN): it is asked again for up to a second.
    Display* display = XOpenDisplay(nullptr);
    for (int tries = 0; display == nullptr && errno == EAGAIN && tries < 100; ++tries) {
        usleep(10000);
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr) return nullptr;
    if (!XShmQueryExtension(display)) {
        XCloseDisplay(display);
        return nullptr;
    }
    int screen = DefaultScreen(display);
    // The braces zero the struct, so the segment starts with every field cleared.
    auto* shown = new XShmWindow{};
    shown->display = display;
    shown->width = width;
    shown->height = height;
    shown->window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    // MapNotify only arrives with StructureNotifyMask selected; the loop below depends on it.
    XSelectInput(display, shown->window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, shown->window);
    XEvent event;
    // Blocks until the window is mapped, so a put that comes right after opening is not drawn
    // before the window is visible.
    do XNextEvent(display, &event);
    while (event.type != MapNotify);

    // No data is given here; bytes_per_line, taken from the created image, sizes the segment. For
    // example, 640 wide at 4 bytes a pixel gives 2560 × 400 = 1,024,000 bytes.
    shown->image = XShmCreateImage(display, DefaultVisual(display, screen),
                                   static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
                                   nullptr, &shown->segment, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    shown->segment.shmid = shmget(
        IPC_PRIVATE, static_cast<size_t>(shown->image->bytes_per_line) * height, IPC_CREAT | 0600);
    shown->segment.shmaddr = shown->image->data =
        static_cast<char*>(shmat(shown->segment.shmid, nullptr, 0));
    shown->segment.readOnly = False;
    XShmAttach(display, &shown->segment);
    // The server must finish attaching before IPC_RMID below, or it would find the segment already
    // removed.
    XSync(display, False);
    shmctl(shown->segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    // The default GC belongs to the display, so closing does not free it.
    shown->gc = DefaultGC(display, screen);
    return shown;
}

void* XShmPixels(XShmWindow* window, int* pitch) {
    *pitch = window->image->bytes_per_line;
    return window->image->data;
}

void DrainXShmEvents(XShmWindow* window) {
    XEvent event;
    while (XPending(window->display) > 0) XNextEvent(window->display, &event);
}

void PutXShm(XShmWindow* window) {
    // False asks for no completion event; the XSync instead ensures the server has read the pixels
    // before they are written again.
    XShmPutImage(window->display, window->window, window->gc, window->image, 0, 0, 0, 0,
                 static_cast<unsigned>(window->width), static_cast<unsigned>(window->height),
                 False);
    XSync(window->display, False);
}

void CloseXShmWindow(XShmWindow* window) {
    XShmDetach(window->display, &window->segment);
    // The server has to finish detaching before shmdt unmaps the memory.
    XSync(window->display, False);
    shmdt(window->segment.shmaddr);
    // XDestroyImage frees the data it holds, and this memory is shared, not allocated by Xlib.
    window->image->data = nullptr;
    XDestroyImage(window->image);
    XDestroyWindow(window->display, window->window);
    XCloseDisplay(window->display);
    delete window;
}

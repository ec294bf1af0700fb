// present_clock: a library preloaded into a program under measurement that
// notes the time of every picture the program hands to SDL (a renderer's
// present, a window surface's update, an OpenGL swap, SDL's own message box)
// or puts itself from shared memory into an X window (XShmPutImage; SDL's
// own calls of it go through its own look-up and are not counted twice):
// one line each, in nanoseconds of the monotonic clock, appended at once to
// the file named by RH_PRESENT_LOG, so that a script can count the lines
// before and after a stretch, or take the first as the first picture. The
// program itself is not changed and reads nothing: each wrapper calls SDL's
// own function. With RH_ANSWER_MESSAGE_BOX=N, SDL's message box answers the
// button N at once without showing, for a display that cannot show SDL's
// own box (no X core fonts) while the measured program still asks.
// Usage: LD_PRELOAD=.../libe2e_present_clock.so RH_PRESENT_LOG=FILE PROGRAM
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int Log() {
    static int file = [] {
        const char* path = std::getenv("RH_PRESENT_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

void Note() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length = std::snprintf(line, sizeof line, "%lld%09ld\n", static_cast<long long>(now.tv_sec),
                               now.tv_nsec);
    if (Log() >= 0 && write(Log(), line, static_cast<size_t>(length)) < 0) {
        // A lost line is a lost interval, nothing more.
    }
}

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    Note();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    int result = real(window);
    Note();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    int result = real(window, rects, count);
    Note();
    return result;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    Note();
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int fromX, int fromY,
                  int toX, int toY, unsigned int width, unsigned int height, Bool sendEvent) {
    static auto real = Real<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int,
                                     unsigned int, unsigned int, Bool)>("XShmPutImage");
    Bool result =
        real(display, drawable, gc, image, fromX, fromY, toX, toY, width, height, sendEvent);
    Note();
    return result;
}

int SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* button) {
    static auto real = Real<int (*)(const SDL_MessageBoxData*, int*)>("SDL_ShowMessageBox");
    Note();  // a box asked for is a picture on its way
    const char* answer = std::getenv("RH_ANSWER_MESSAGE_BOX");
    if (answer == nullptr) return real(data, button);
    if (button != nullptr) *button = std::atoi(answer);
    return 0;
}

}  // extern "C"

// sdl_xshm: the backend's shared pixels: pictures in memory shared with the
// X server, which shows them in an SDL window straight from there. The server
// reads the rows where the program drew them; no copy into the window surface
// comes first.
//
// Only for SDL windows on X11, on a server of this machine that has the
// shared-memory extension, and pixels in the window's own format; elsewhere
// none is offered, and every picture goes through the window surface
// (sdl_display.cpp). A block is an XImage over a System V shared-memory
// segment that the server has attached; the segment is marked for removal as
// soon as both sides have it, so that it goes with the process however that
// ends. Depends on: SDL2, Xlib, the shared-memory extension (Xext), System V
// shared memory, backend.h, sdl_backend.h, sdl_x11.h.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>  // IPC_PRIVATE, IPC_CREAT, IPC_RMID
#include <sys/shm.h>  // shmget, shmat, shmdt, shmctl

#include <cstring>  // std::strncmp
#include <new>      // std::nothrow

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"  // SdlWindowOf, ShowsOneToOne
#include "platform/sdl/sdl_x11.h"      // X11WindowOf

namespace platform::sdl {

namespace {

struct XShmBlock {
    Display* display;
    XShmSegmentInfo segment;
    XImage* image;
    GC gc;
};

// Shared memory reaches only a server on this machine.
bool IsLocal(Display* display) {
    const char* name = DisplayString(display);
    return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

constexpr int kHostByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;

// Whether the attach failed: the server refuses a segment it cannot reach
// with an error, which would otherwise end the program.
bool attachFailed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Asks the server to attach the segment and waits for its answer.
bool Attach(Display* display, XShmSegmentInfo* segment) {
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
    Status sent = XShmAttach(display, segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent != 0 && !attachFailed;
}

void DropImage(XShmBlock* block) {
    if (block->segment.shmaddr != nullptr && block->segment.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(block->segment.shmaddr);
    if (block->image != nullptr) {
        block->image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(block->image);
    }
    delete block;
}

// A block of at least `bytes` bytes, zeroed, whose rows of `pitch` bytes the
// X server can show in `window` (and the program's other windows, which share
// its visual); its memory in `*pixels`. Null when it cannot be had.
XShmBlock* MakeXShmBlock(SDL_Window* window, const PixelFormat& format, int32_t pitch, size_t bytes,
                         uint8_t** pixels) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (format.bits != 32 || pitch <= 0 || pitch % 4 != 0 || bytes < static_cast<size_t>(pitch) ||
        !X11WindowOf(window, &display, &xWindow) || !IsLocal(display) ||
        !XShmQueryExtension(display))
        return nullptr;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xWindow, &attributes) == 0 || attributes.visual == nullptr)
        return nullptr;
    const Visual* visual = attributes.visual;
    if (visual->red_mask != format.redMask || visual->green_mask != format.greenMask ||
        visual->blue_mask != format.blueMask)
        return nullptr;
    auto* block = new (std::nothrow) XShmBlock{display, {}, nullptr, nullptr};
    if (block == nullptr) return nullptr;
    block->segment.shmaddr = nullptr;
    // The image is as wide as a row's bytes hold and as tall as the block:
    // the surface's pixels are a part of it, put from where they are.
    block->image =
        XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                        ZPixmap, nullptr, &block->segment, static_cast<unsigned>(pitch / 4),
                        static_cast<unsigned>(bytes / static_cast<size_t>(pitch)));
    if (block->image == nullptr || block->image->bytes_per_line != pitch ||
        block->image->bits_per_pixel != 32 || block->image->byte_order != kHostByteOrder) {
        DropImage(block);
        return nullptr;
    }
    block->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (block->segment.shmid < 0) {
        DropImage(block);
        return nullptr;
    }
    block->segment.shmaddr = static_cast<char*>(shmat(block->segment.shmid, nullptr, 0));
    block->segment.readOnly = False;
    bool attached =
        block->segment.shmaddr != reinterpret_cast<char*>(-1) && Attach(display, &block->segment);
    shmctl(block->segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        DropImage(block);
        return nullptr;
    }
    block->image->data = block->segment.shmaddr;
    block->gc = XCreateGC(display, xWindow, 0, nullptr);
    *pixels = reinterpret_cast<uint8_t*>(block->segment.shmaddr);
    return block;
}

void FreeXShmBlock(XShmBlock* block) {
    if (block == nullptr) return;
    XShmDetach(block->display, &block->segment);
    XFreeGC(block->display, block->gc);
    XSync(block->display, False);
    DropImage(block);
}

// Shows the width x height pixels at x, y of the block at toX, toY in the
// window, and waits until the server has read them: the memory may be drawn
// into again at once. False when the window is not on the block's display.
bool PutXShmBlock(XShmBlock* block, SDL_Window* window, int x, int y, int width, int height,
                  int toX, int toY) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (block == nullptr || !X11WindowOf(window, &display, &xWindow) || display != block->display)
        return false;
    XShmPutImage(display, xWindow, block->gc, block->image, x, y, toX, toY,
                 static_cast<unsigned>(width), static_cast<unsigned>(height), False);
    // As SDL's own window surface does: once the server has answered, it has
    // read the pixels.
    XSync(display, False);
    return true;
}

}  // namespace

}  // namespace platform::sdl

namespace platform::backend {

bool AllocateSharedPixels(WindowHandle window, const PixelFormat& format, int32_t pitch,
                          size_t bytes, SharedPixels* shared) {
    SDL_Window* sdl = sdl::SdlWindowOf(window);
    uint8_t* pixels = nullptr;
    sdl::XShmBlock* block =
        sdl != nullptr ? sdl::MakeXShmBlock(sdl, format, pitch, bytes, &pixels) : nullptr;
    if (block == nullptr) return false;
    *shared = SharedPixels{pixels, reinterpret_cast<uintptr_t>(block)};
    return true;
}

void FreeSharedPixels(const SharedPixels& shared) {
    sdl::FreeXShmBlock(reinterpret_cast<sdl::XShmBlock*>(shared.handle));
}

bool ShowSharedPixels(WindowHandle window, const SharedPixels& shared, const PixelRegion& pixels,
                      Point clientPosition) {
    SDL_Window* sdl = sdl::SdlWindowOf(window);
    if (sdl == nullptr || !sdl::ShowsOneToOne(window) || pixels.pitch <= 0) return false;
    // The block's rows are the pixels' rows: where the first pixel lies in
    // it says where the put starts.
    auto offset = static_cast<size_t>(pixels.pixels - shared.pixels);
    int y = static_cast<int>(offset / static_cast<size_t>(pixels.pitch));
    int x = static_cast<int>(offset % static_cast<size_t>(pixels.pitch) / 4);
    return sdl::PutXShmBlock(reinterpret_cast<sdl::XShmBlock*>(shared.handle), sdl, x, y,
                             pixels.width, pixels.height, clientPosition.x, clientPosition.y);
}

}  // namespace platform::backend

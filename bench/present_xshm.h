// present_xshm: a bare Xlib window shown from a picture in shared memory,
// for present_bench. Kept apart: Xlib's macros clash with the runtime's names.
#pragma once

struct XShmWindow;

// A window of the size, mapped, with a picture in the display's own format;
// null without a display that shares memory.
XShmWindow* OpenXShmWindow(int width, int height);
// The picture's first row and the bytes from one row to the next.
void* XShmPixels(XShmWindow* window, int* pitch);
// Takes every pending event off the queue.
void DrainXShmEvents(XShmWindow* window);
// Puts the whole picture into the window and waits until the server has it,
// as SDL does with its window surfaces.
void PutXShm(XShmWindow* window);
void CloseXShmWindow(XShmWindow* window);

// What the compiled reader asks of the page it runs in (the module's JavaScript side, pre.js):
// the canvas, the input listeners, the page's hooks, and the magazine's storage. Every hook the
// page did not give is passed over.
#pragma once
#include <cstdint>

extern "C" {
// The canvas takes this size in pixels (the page scales it).
void pageSetCanvasSize(int width, int height);
// Puts `rgba` (width * height pixels of R, G, B, A bytes) on the canvas.
void pageShowPicture(const uint8_t* rgba, int width, int height);
// Returns once the browser has shown what is on the canvas (the next painted frame).
void pageWaitForPaint();
// Returns at the next turn of the page's event loop, without waiting for a frame.
void pageYield();
// The page's key, pointer and wheel events start to reach webPushKey / webPushMouse.
void pageListenForInput();
void pageShowCursor(int shown);
void pageTitle(const char* caption);
void pageShot(const char* name, const char* path);
void pageDownload(const char* name, const char* path);
void pageOpenDocument(const char* name, const char* path);
// The text the program adds to the log file `path` goes to the page's log hook as it comes.
void pageFollowLog(const char* path);
// Milliseconds since the page started (not the scripted clock).
double pageNowMs();
}

// Mounts the browser's persistent storage on `folder` (made when missing) and loads what it holds.
// False, with the reason logged, when the storage cannot be read; the folder then still works,
// in memory only.
bool pageMountState(const char* folder);
// Fetches the file `name` from the magazine's folder on its server into `path`: only a plain
// relative name, only from that folder. False when there is none (or the magazine came from disk).
bool pageFetchBeside(const char* name, const char* path);
extern "C" {
// Saves the storage mounted on that folder; saves asked for while one runs are joined into one.
void pageSaveState();
}

// The video state that the program entry sets up and presentation reads.
#pragma once
#include <cstdint>
#include <functional>

#include "gfx/gfx.h"

struct SDL_Surface;

enum ScreenFormat { SCREEN_ARGB32 = 0, SCREEN_RGB555 = 1, SCREEN_RGB565 = 2 };

struct VideoState {
    uint32_t videoFlags = 0;              // flags of the mode set
    SDL_Surface* screenSurface = nullptr; // the surface presentation draws into
    // The surface really shown, when screenSurface is a shadow of another format (the 15-bit
    // mode runs on a 640x480 RGB555 shadow blitted to the real screen at each flip); null when
    // screenSurface itself is shown.
    SDL_Surface* displaySurface = nullptr;
    int screenFormat = SCREEN_ARGB32;     // set by the start-up mask test
    Pix cursorPix;                        // loaded from DATA/panels/cursor.png
};

// The one video state of the program; tests set it up and reset it (theVideo = VideoState{}).
extern VideoState theVideo;

// Shows screenSurface: flips it, or blits the shadow onto displaySurface and flips that; then
// calls the present hook. A picture equal to the one shown last is not shown again (the hook is
// still called), so an idle screen costs the window system nothing.
void flipScreen();
// The next flipScreen shows its picture whatever the last one was: the window was exposed, or
// the mode changed.
void forgetShownPicture();

// Paces flipScreen as the original screen's flip did: at most 60 pictures a second (17, 17 and
// 16 ms apart) by the clock `now`, waiting with `sleep` (milliseconds) until the next is due. A
// picture already late is shown at once and the pace starts again from it. Empty functions (the
// default) show every picture at once.
void setFramePacing(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep);
// Called after every picture shown (a scripted run moves its clock here); null for none.
void setPresentHook(void (*hook)());

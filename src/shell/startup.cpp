/*
 * Carries out separate steps of the start: it prints the settings, turns them into SDL flags, sets
 * icon and pointer, logs what the driver offers and checks the pixel layout. The functions share
 * no state. Those that can fail return their error to the caller instead of ending the program.
 */
#include "shell/startup.h"

#include "base/debug.h"
#include "input/MouseState.h"
#include "resfs/LockedPath.h"

void printSettingsSummary(const SetupSettings& s, FILE* out) {
    std::fprintf(out, "\n -------------------------------------------------- ");
    if (s.useSimd != 0) std::fprintf(out, "\n Engine will use SIMD (CRASH on non IntelP3 !!)");
    if (s.useMmx != 0) std::fprintf(out, "\n Engine will use MMX ");
    if (s.fullScreen != 0) std::fprintf(out, "\n Engine will run Fullscreen ");
    if (s.doubleBuffered != 0) std::fprintf(out, "\n Engine display will be doublebuffered ");
    if (s.hwSurfaces != 0) std::fprintf(out, "\n Engine will use HW surfaces (if avail) ");
    if (s.directXBlit != 0) std::fprintf(out, "\n Engine will try DirectX surfs (win only)");
    if (s.oneColumn != 0) std::fprintf(out, "\n Engine will force one column formating by default ");
    std::fprintf(out, "\n Engine MouseSleepDelay will be %i ms", s.mouseSleepDelay);
    std::fprintf(out, "\n Engine Scroll/Fade time will be %i ms", s.scrollFadeTime);
    // A quality outside 1 to 3 prints no line.
    if (s.msxQuality == 1) std::fprintf(out, "\n Engine MSX Quality: BEST");
    if (s.msxQuality == 2) std::fprintf(out, "\n Engine MSX Quality: NORMAL");
    if (s.msxQuality == 3) std::fprintf(out, "\n Engine MSX Quality: POOR");
    std::fprintf(out, "\n Engine will start witch tune number %i ", s.startTune);
    std::fprintf(out, "\n Engine will try to switch mode to %i BPP ", s.bitsPerPixel);
    if (s.softCursor != 0) std::fprintf(out, "\n Engine will draw own mouse cursor ");
    if (s.msxOn != 0) std::fprintf(out, "\n Engine will USE msx player !");
    std::fprintf(out, "\n -------------------------------------------------- \n");
    // Flushed at once, so that the summary is out even if a later step ends the process abruptly.
    std::fflush(out);
}

// Full screen needs exactly 1, the other two any value but 0. With nothing set the flags are 0,
// which SDL takes as a window with a software surface.
uint32_t videoFlagsFor(const SetupSettings& s) {
    uint32_t flags = s.fullScreen == 1 ? SDL_FULLSCREEN : 0;
    if (s.doubleBuffered != 0) flags |= SDL_DOUBLEBUF;
    if (s.hwSurfaces != 0) flags |= SDL_HWSURFACE;
    return flags;
}

Status setWindowIcon() {
    // The locked path must live until the file has been loaded, because path() is read from it.
    Expected<LockedPath> path = LockedPath::lock("DATA/panels/icon.bmp");
    if (!path.ok()) return path.takeError();
    // The final 1 makes SDL close the stream itself. A file that cannot be opened gives a null
    // stream, and SDL then returns no surface.
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromFile(path->path(), "rb"), 1);
    // A missing icon is no error: the window keeps the default one. The media layer keeps a copy.
    if (!icon) return {};
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
    return {};
}

void setupCursor(const SetupSettings& s) {
    // The system pointer is the media layer's own here, so hiding it there is all it takes.
    showSystemPointer(s.softCursor == 0);
}

void logDriverProps(const SDL_VideoInfo* info) {
    // Without driver information there is nothing to log.
    if (!info) return;
    if (info->hw_available)
        KW_LOG("SDL_DriverProps: Can create HW/SW Surfaces");
    else
        KW_LOG("SDL_DriverProps: Can create only SW Surfaces");
    if (info->blit_hw) KW_LOG("SDL_DriverProps: Can blit from HW to HW");
    if (info->blit_sw) KW_LOG("SDL_DriverProps: Can blit from SW to HW");
}

// The format is read at once, so it must not be null.
void logSurfaceFormat(const SDL_PixelFormat* f) {
    KW_LOG("SDL_BitsPerPixel:  %i ", f->BitsPerPixel);
    KW_LOG("SDL_BytesPerPixel: %i ", f->BytesPerPixel);
    KW_LOG("SDL_Masks: %X %X %X   ", f->Rmask, f->Gmask, f->Bmask);
}

// The value tells the layout: 0 for 32-bit ARGB, 1 for RGB555, 2 for RGB565. Masks 0xf800, 0x7e0
// and 0x1f at 16 bits give 2.
Expected<int> checkPixelLayout(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue) {
    bool argb = red == 0xff0000 && green == 0xff00 && blue == 0xff;
    bool rgb565 = red == 0xf800 && green == 0x7e0 && blue == 0x1f;
    bool rgb555 = red == 0x7c00 && green == 0x3e0 && blue == 0x1f;
    switch (bitsPerPixel) {
        case 32:
            // The order of the channels counts too: with red at 0xff and blue at 0xff0000 the mode
            // is refused.
            if (!argb) return KW_ERROR("32Bit set, but not ARGB format !");
            return 0;
        case 16:
        case 15:
            // Both depths accept both layouts, so the masks decide the result and the depth only
            // picks the error text.
            if (rgb565) return 2;
            if (rgb555) return 1;
            if (bitsPerPixel == 16) return KW_ERROR("16Bit set, but not RGB 555, or RGB 565 format !");
            return KW_ERROR("15Bit set, but not RGB 555, or RGB 565 format !");
        default:
            return KW_ERROR("Unsupported video format !");
    }
}

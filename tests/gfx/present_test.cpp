// Presentation: 16-bit conversions, the back buffer onto screen surfaces of each format, the
// software cursor.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "support/TestDir.h"

namespace {

// Checks how frames reach the screen, from single pixel conversions up to a whole SDL window with
// a software cursor. Most tests put a surface over memory filled with 0xee, point theVideo at it
// and look both at the pixels written and at those that must stay 0xee. The code under test takes
// its settings from the globals theVideo, theSetup, theMouse and mouseHidden, so TearDown frees
// the cursor picture and resets them. The tests on a real screen build on the same cleanup and add
// SDL's start and shutdown.
class Presentation : public InTempDir {
protected:
    void TearDown() override {
        freePix(theVideo.cursorPix);
        theVideo = VideoState{};
        setSetupDefaults(theSetup);
        mouseHidden = 0;
        theMouse = nullptr;
    }
};

// The caller owns the result and must hand it to freePix, unless it is stored as the cursor
// picture, which TearDown frees.
Pix filled(int w, int h, uint32_t value) {
    Pix p;
    createPix(p, w, h);
    for (int i = 0; i < w * h; ++i) p.pixels[i] = value;
    return p;
}

// A surface over our own memory, with a pitch wider than its rows and guard bytes around.
struct GuardedSurface {
    // Holds 32 guard bytes on either side of the rows. SDL points into this buffer without copying
    // it, so it must not be resized while the surface exists.
    std::vector<uint8_t> memory;
    SDL_Surface* surface;
    GuardedSurface(int w, int h, int bpp, int pitch, uint32_t r, uint32_t g, uint32_t b)
        : memory(size_t(pitch) * h + 64, 0xee) {
        surface = SDL_CreateRGBSurfaceFrom(memory.data() + 32, w, h, bpp, pitch, r, g, b, 0);
    }
    // Frees just the surface header; the pixels belong to the vector, which is destroyed after
    // this body has run.
    ~GuardedSurface() { SDL_FreeSurface(surface); }
    template <class T>
    T at(int x, int y) const {
        // Going by the pitch, an x at or beyond the width reads the row's padding, which lets a
        // test look for writes there.
        T v;
        std::memcpy(&v, memory.data() + 32 + size_t(y) * surface->pitch + x * sizeof(T), sizeof(T));
        return v;
    }
};

}  // namespace

TEST_F(Presentation, PixelsConvertToTheTopBitsOfEachChannel) {
    // The channels 255, 128 and 64 keep their top 5 bits as 31, 16 and 8, packed as 0x7c00 | 0x200
    // | 8 = 0x7e08. With 6 bits of green, 128 becomes 32 and the result is 0xf800 | 0x400 | 8 =
    // 0xfc08.
    EXPECT_EQ(toRgb555(0x00ff8040), 0x7e08);
    EXPECT_EQ(toRgb565(0x00ff8040), 0xfc08);
    EXPECT_EQ(toRgb565(0xffffffff), 0xffff);
    EXPECT_EQ(toRgb555(0xff000000), 0x0000);
}

TEST_F(Presentation, RowsConvertWhateverTheDestinationAlignment) {
    const uint32_t src[5] = {0x00ff8040, 0x00ffffff, 0x00000008, 0x00123456, 0x00800000};
    using Row = void (*)(const uint32_t*, uint16_t*, int);
    using One = uint16_t (*)(uint32_t);
    for (auto [convert, one] : {std::pair<Row, One>{convertRow565, toRgb565}, std::pair<Row, One>{convertRow555, toRgb555}})
        for (int start : {0, 1, 2, 3})  // in 16-bit units: addresses 0 and 2 (mod 4)
            for (int count : {0, 1, 2, 3, 5}) {
                // The furthest write ends at 3 + 5 = 8, so at least four elements after it must
                // keep their filler.
                alignas(16) uint16_t dst[12];
                std::fill(std::begin(dst), std::end(dst), 0xeeee);
                convert(src, dst + start, count);
                for (int i = 0; i < 12; ++i) {
                    bool inside = i >= start && i < start + count;
                    ASSERT_EQ(dst[i], inside ? one(src[i - start]) : 0xeeee) << start << " " << count << " " << i;
                }
            }
}

TEST_F(Presentation, ThirtyTwoBitScreenRowsAdvanceByThePitch) {
    // The rows hold 32 bytes of pixels and 8 of padding, so stepping by width instead of pitch
    // would put the second row in the wrong place.
    GuardedSurface screen(8, 4, 32, 40, 0xff0000, 0xff00, 0xff);
    theVideo.screenSurface = screen.surface;
    Pix frame = filled(5, 3, 0x00abcdef);
    frame.pixels[0] = 0x00010203;
    // Both settings of the two vector switches must give the same picture.
    for (auto [simd, mmx] : {std::pair{1, 1}, std::pair{0, 0}}) {
        theSetup.useSimd = simd;
        theSetup.useMmx = mmx;
        std::fill(screen.memory.begin(), screen.memory.end(), 0xee);
        // Screen columns 0 to 3 take frame columns 1 to 4, and screen rows 2 and 3 take frame rows
        // 0 and 1.
        presentPix(frame, -1, 2);  // column 0 and row 0 of the frame fall off, row 2 past the bottom
        EXPECT_EQ(screen.at<uint32_t>(0, 2), 0x00abcdefu);
        EXPECT_EQ(screen.at<uint32_t>(3, 3), 0x00abcdefu);
        EXPECT_EQ(screen.at<uint32_t>(4, 2), 0xeeeeeeeeu);
        EXPECT_EQ(screen.at<uint32_t>(0, 1), 0xeeeeeeeeu);
        EXPECT_EQ(screen.at<uint32_t>(8, 2), 0xeeeeeeeeu);  // the pitch padding
        presentPix(frame, 0, 0);
        EXPECT_EQ(screen.at<uint32_t>(0, 0), 0x00010203u);
        presentPix(frame, 8, 0);  // wholly outside: nothing
        // The frame just drawn at the origin reaches column 4, so column 7 still holds the filler
        // unless this call wrote to it.
        EXPECT_EQ(screen.at<uint32_t>(7, 0), 0xeeeeeeeeu);
    }
    for (size_t i = 0; i < 32; ++i) ASSERT_EQ(screen.memory[i], 0xee);
    for (size_t i = screen.memory.size() - 32; i < screen.memory.size(); ++i) ASSERT_EQ(screen.memory[i], 0xee);
    freePix(frame);
}

TEST_F(Presentation, SixteenBitScreensGetTheirOwnFormat) {
    struct Case {
        int bits, format;
        uint32_t r, g, b;
        uint16_t want;
    };
    // The third case sets 15 bits while the surface still has 16-bit pixels; it must be drawn like
    // 16-bit RGB555.
    const Case cases[] = {{16, SCREEN_RGB565, 0xf800, 0x7e0, 0x1f, 0xfc08},
                          {16, SCREEN_RGB555, 0x7c00, 0x3e0, 0x1f, 0x7e08},
                          {15, SCREEN_RGB555, 0x7c00, 0x3e0, 0x1f, 0x7e08}};
    for (const Case& c : cases) {
        // Seven pixels take 14 of the 18 pitch bytes, so these rows have padding too.
        GuardedSurface screen(7, 3, 16, 18, c.r, c.g, c.b);
        theVideo.screenSurface = screen.surface;
        theVideo.screenFormat = c.format;
        theSetup.bitsPerPixel = c.bits;
        Pix frame = filled(4, 2, 0x00ff8040);
        presentPix(frame, 1, 1);  // an odd first column: a single store, then pairs
        EXPECT_EQ(screen.at<uint16_t>(1, 1), c.want);
        EXPECT_EQ(screen.at<uint16_t>(4, 2), c.want);
        EXPECT_EQ(screen.at<uint16_t>(0, 1), 0xeeee);
        EXPECT_EQ(screen.at<uint16_t>(5, 1), 0xeeee);
        EXPECT_EQ(screen.at<uint16_t>(1, 0), 0xeeee);
        freePix(frame);
    }
}

TEST_F(Presentation, ScreenOfAnotherPixelSizeIsLeftAlone) {
    GuardedSurface screen(4, 2, 16, 8, 0xf800, 0x7e0, 0x1f);
    theVideo.screenSurface = screen.surface;
    theSetup.bitsPerPixel = 32;  // a mismatch must not write four bytes a pixel into it
    Pix frame = filled(4, 2, 0x00ffffff);
    presentPix(frame, 0, 0);
    // This covers the guard bytes as well as the pixels.
    for (uint8_t b : screen.memory) ASSERT_EQ(b, 0xee);
    freePix(frame);
}

TEST_F(Presentation, CursorIsKeyedAndConvertedToTheSurface) {
    Pix cursor = filled(2, 2, 0x00ff8040);
    // Index 1 is the top right pixel of the 2 x 2 cursor.
    cursor.pixels[1] = COLOUR_KEY;
    GuardedSurface wide(4, 4, 32, 16, 0xff0000, 0xff00, 0xff);
    drawCursor(cursor, 3, 3, wide.surface);  // clipped to one pixel
    EXPECT_EQ(wide.at<uint32_t>(3, 3), 0x00ff8040u);
    EXPECT_EQ(wide.at<uint32_t>(2, 3), 0xeeeeeeeeu);
    GuardedSurface narrow(4, 4, 16, 8, 0x7c00, 0x3e0, 0x1f);
    theVideo.screenFormat = SCREEN_RGB555;
    // At column -1 just the cursor's right column is visible, so its key pixel falls on (0, 0) and
    // the coloured one below it on (0, 1).
    drawCursor(cursor, -1, 0, narrow.surface);
    EXPECT_EQ(narrow.at<uint16_t>(0, 0), 0xeeee);  // the key pixel leaves the screen alone
    EXPECT_EQ(narrow.at<uint16_t>(0, 1), 0x7e08);
    freePix(cursor);
}

// Opens a 640 x 480 software screen through SDL and sets up a red cursor whose bottom right pixel
// is the key. SDL owns the screen surface, so it is not freed here.
class RealScreen : public Presentation {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        theVideo.screenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
        ASSERT_NE(theVideo.screenSurface, nullptr) << SDL_GetError();
        theMouse = &mouse;
        theSetup.softCursor = 1;
        theVideo.cursorPix = filled(2, 2, 0x00ff0000);
        theVideo.cursorPix.pixels[3] = COLOUR_KEY;
        SDL_PumpEvents();
        SDL_Event drain;
        // Events queued while the window opened are discarded, so that the motions a test pushes
        // are the first ones found.
        while (SDL_PollEvent(&drain)) {
        }
    }
    void TearDown() override {
        // The base cleanup goes first, so the globals drop their pointer to the screen before
        // SDL_Quit destroys it.
        Presentation::TearDown();
        SDL_Quit();
    }
    uint32_t screenAt(int x, int y) {
        SDL_Surface* s = theVideo.screenSurface;
        SDL_LockSurface(s);
        // The pitch counts bytes, so it is divided by 4 to step in 32-bit pixels. The lock is held
        // around the read because SDL may require it for direct access.
        uint32_t v = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
        SDL_UnlockSurface(s);
        return v;
    }
    static void pushMotion(int x, int y) {
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = Uint16(x);
        e.motion.y = Uint16(y);
        SDL_PushEvent(&e);
    }
    // theMouse points at this member, which lives until after TearDown has cleared the pointer.
    MouseState mouse;
};

TEST_F(RealScreen, SoftCursorTakesOnePendingMotionAndDrawsAtIt) {
    Pix frame = filled(640, 480, 0x00000040);
    mouse.x = 100;
    mouse.y = 100;
    pushMotion(10, 20);
    pushMotion(30, 40);
    presentPix(frame, 0, 0);
    // One presentation consumes one motion, the older of the two, and the cursor is drawn at that
    // new position instead of at (100, 100).
    EXPECT_EQ(mouse.x, 10);
    EXPECT_EQ(mouse.y, 20);
    EXPECT_EQ(screenAt(10, 20), 0x00ff0000u);
    EXPECT_EQ(screenAt(11, 21), 0x00000040u);  // the cursor's key pixel
    EXPECT_EQ(screenAt(100, 100), 0x00000040u);
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_MOUSEMOTIONMASK), 1);  // the second one stays

    // With the mouse hidden, neither the position nor the picture may change: the waiting motion
    // to (30, 40) is not applied and the frame shows through there.
    mouseHidden = 1;
    presentPix(frame, 0, 0);
    EXPECT_EQ(screenAt(30, 40), 0x00000040u);
    EXPECT_EQ(mouse.x, 10);
    freePix(frame);
}

TEST_F(RealScreen, OffScreenSurfaceIsBlittedThenTheCursorDrawn) {
    // No motion is queued here, so the cursor must be drawn at the position set directly.
    mouse.x = 5;
    mouse.y = 6;
    SDL_Surface* back = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(back, nullptr, 0x00123456);
    presentSurface(back);
    EXPECT_EQ(screenAt(0, 0), 0x00123456u);
    EXPECT_EQ(screenAt(5, 6), 0x00ff0000u);
    // Presenting the screen onto itself must leave its contents intact.
    presentSurface(theVideo.screenSurface);  // the screen as its own back buffer
    EXPECT_EQ(screenAt(0, 0), 0x00123456u);
    SDL_FreeSurface(back);
}

/*
 * Checks the steps between reading the settings and drawing: the printed summary, the video flags,
 * the accepted pixel layouts and the surface report in the log. The first three are tested by
 * comparing results for given settings or masks, and only the last one needs an SDL surface, which
 * lives in memory.
 */
#include <cstdio>

#include "ShellFixture.h"
#include "shell/startup.h"

using StartupTest = ShellTest;

namespace {
// Returns the summary as a string. It is printed to a temporary file, which is rewound and read
// back in pieces of up to 256 bytes; closing the file also deletes it.
std::string summaryOf(const SetupSettings& s) {
    FILE* f = std::tmpfile();
    printSettingsSummary(s, f);
    std::rewind(f);
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    std::fclose(f);
    return out;
}
}  // namespace

TEST_F(StartupTest, SummaryOfTheDefaults) {
    SetupSettings s;
    EXPECT_EQ(summaryOf(s),
              "\n -------------------------------------------------- "
              "\n Engine will use SIMD (CRASH on non IntelP3 !!)"
              "\n Engine will use MMX "
              "\n Engine will run Fullscreen "
              "\n Engine display will be doublebuffered "
              "\n Engine will use HW surfaces (if avail) "
              "\n Engine MouseSleepDelay will be 2000 ms"
              "\n Engine Scroll/Fade time will be 2000 ms"
              "\n Engine MSX Quality: BEST"
              "\n Engine will start witch tune number 0 "
              "\n Engine will try to switch mode to 32 BPP "
              "\n Engine will USE msx player !"
              "\n -------------------------------------------------- \n");
}

TEST_F(StartupTest, SummaryShowsTheOptionalLinesAndNoQualityOutOfRange) {
    SetupSettings s;
    // Each of these drops its own line from the summary. The tune number and depth lines have no
    // switch and stay, even with the music off.
    s.useSimd = s.useMmx = s.fullScreen = s.doubleBuffered = s.hwSurfaces = s.msxOn = 0;
    s.directXBlit = s.oneColumn = s.softCursor = 1;
    // 7 has no name, so the quality line must be missing altogether; 3 below brings it back as
    // POOR.
    s.msxQuality = 7;
    s.startTune = 3;
    s.bitsPerPixel = 15;
    EXPECT_EQ(summaryOf(s),
              "\n -------------------------------------------------- "
              "\n Engine will try DirectX surfs (win only)"
              "\n Engine will force one column formating by default "
              "\n Engine MouseSleepDelay will be 2000 ms"
              "\n Engine Scroll/Fade time will be 2000 ms"
              "\n Engine will start witch tune number 3 "
              "\n Engine will try to switch mode to 15 BPP "
              "\n Engine will draw own mouse cursor "
              "\n -------------------------------------------------- \n");
    s.msxQuality = 3;
    EXPECT_NE(summaryOf(s).find("\n Engine MSX Quality: POOR\n"), std::string::npos);
}

TEST_F(StartupTest, VideoFlags) {
    SetupSettings s;
    // The defaults ask for full screen, double buffering and hardware surfaces, one bit each.
    EXPECT_EQ(videoFlagsFor(s), 0x80000000u | 0x40000000u | 0x1u);
    s.fullScreen = 2;  // full screen only for exactly 1
    s.hwSurfaces = 0;
    // Two bits go at once: 2 does not count as full screen, and hardware surfaces are off.
    EXPECT_EQ(videoFlagsFor(s), 0x40000000u);
    s.doubleBuffered = 0;
    // This setting adds no flag of its own, so with double buffering off the result is 0.
    s.directXBlit = 1;
    EXPECT_EQ(videoFlagsFor(s), 0u);
}

// The format number follows the masks and not the depth: green 0x7e0 has six bits and gives 2,
// green 0x3e0 has five and gives 1, at 15 bits as well as 16. The 32-bit layout gives 0.
TEST_F(StartupTest, PixelLayoutsTheDrawingCodeCanWrite) {
    struct Case {
        int bpp;
        uint32_t r, g, b;
        int format;
    } cases[] = {{32, 0xff0000, 0xff00, 0xff, 0},
                 {16, 0xf800, 0x7e0, 0x1f, 2},
                 {16, 0x7c00, 0x3e0, 0x1f, 1},
                 {15, 0xf800, 0x7e0, 0x1f, 2},
                 {15, 0x7c00, 0x3e0, 0x1f, 1}};
    for (const Case& c : cases) {
        Expected<int> format = checkPixelLayout(c.bpp, c.r, c.g, c.b);
        // The value may be read only after ok(), so a failure has to end the test here.
        ASSERT_TRUE(format.ok()) << c.bpp;
        EXPECT_EQ(*format, c.format) << c.bpp;
    }
}

TEST_F(StartupTest, OtherPixelLayoutsAreErrors) {
    struct Case {
        const char* what;
        int bpp;
        uint32_t r, g, b;
        const char* message;
    } cases[] = {
        {"32 bits, BGR", 32, 0xff, 0xff00, 0xff0000, "32Bit set, but not ARGB format !"},
        {"32 bits, 565 masks", 32, 0xf800, 0x7e0, 0x1f, "32Bit set, but not ARGB format !"},
        {"16 bits, ARGB masks", 16, 0xff0000, 0xff00, 0xff, "16Bit set, but not RGB 555, or RGB 565 format !"},
        {"15 bits, BGR 565", 15, 0x1f, 0x7e0, 0xf800, "15Bit set, but not RGB 555, or RGB 565 format !"},
        {"24 bits", 24, 0xff0000, 0xff00, 0xff, "Unsupported video format !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Expected<int> format = checkPixelLayout(c.bpp, c.r, c.g, c.b);
        ASSERT_FALSE(format.ok());
        EXPECT_EQ(format.error().message, c.message);
    }
}

TEST_F(StartupTest, SurfaceReportLogsDepthBytesAndMasks) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 15, 0x7c00, 0x3e0, 0x1f, 0);
    ASSERT_NE(s, nullptr);
    // The format belongs to the surface, so it must be logged before the surface is freed.
    logSurfaceFormat(s->format);
    SDL_FreeSurface(s);
    EXPECT_TRUE(logContains("SDL_BitsPerPixel:  15 "));
    // 15 bits round up to 2 whole bytes, and the masks are logged in upper-case hex without a
    // prefix.
    EXPECT_TRUE(logContains("SDL_BytesPerPixel: 2 "));
    EXPECT_TRUE(logContains("SDL_Masks: 7C00 3E0 1F   "));
}

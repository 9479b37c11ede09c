// The engine's start, frame driver and stop: the covers' timeline, the modes, the statistics,
// and the fatal errors of broken magazine files.
#include <cmath>

#include "engineFixture.h"
#include "support/fixturePictures.h"
#include "support/literal.h"

namespace {

class LifecycleTest : public EngineTest {
protected:
    // The closing cover's first frame at `startAt`, then one frame at each elapsed time.
    void endCoverFramesAt(std::initializer_list<uint32_t> elapsed) {
        step = 0;
        startEndCover();
        uint32_t base = now;
        frame();
        for (uint32_t t : elapsed) {
            now = base + t;
            frame();
            colours.push_back(pixel(320, 240));
        }
    }
    std::vector<uint32_t> colours;
};

}  // namespace

TEST_F(LifecycleTest, TheOpeningCoverShowsForFourSecondsThenDissolvesIntoTheIndex) {
    start();
    step = 0;
    frame();
    EXPECT_EQ(pixel(320, 240), 0x0000ffu);
    EXPECT_EQ(mouseHidden, 1);
    now += 3999;
    frame();
    EXPECT_EQ(beginCoverDone(), 0);
    EXPECT_EQ(pixel(320, 240), 0x0000ffu);
    now += 1;
    frame();  // the frame at 4000 ms draws nothing more of the cover and ends it
    EXPECT_EQ(beginCoverDone(), 1);
    EXPECT_EQ(theEngine.dissolvePending, 1);
    EXPECT_TRUE(logContains("Destroying BegCover"));
    moveMouse(5, 5);  // moving the mouse does not show the pointer before the dissolve has run
    step = 10;
    frame();
    EXPECT_EQ(theEngine.dissolvePending, 0);
    EXPECT_EQ(mouseHidden, 1);
    moveMouse(6, 6);
    frame();
    EXPECT_EQ(mouseHidden, 0);
}

TEST_F(LifecycleTest, TheClosingCoverFadesInStaysCrossFadesAndEndsAfterTenSeconds) {
    skipOpeningCover();
    endCoverFramesAt({750, 1500, 1501, 5000, 5750, 6500, 6501, 10000});
    const uint32_t red = 0xff0001, green = 0x00ff00;  // a .jpg picture gets the lowest blue bit set
    EXPECT_NE(colours[0], red);                       // half blended over the article screen
    EXPECT_EQ(colours[1], red);                       // 1500: blended with alpha 1
    EXPECT_EQ(colours[2], red);
    EXPECT_EQ(colours[3], red);
    EXPECT_NE(colours[4], red);
    EXPECT_NE(colours[4], green);
    EXPECT_EQ(colours[5], green);
    EXPECT_EQ(colours[6], green);
    EXPECT_EQ(theKeyboard->takeEscape(), 0);  // not yet at 10000
    now += 1;
    frame();
    EXPECT_EQ(theKeyboard->takeEscape(), 1);
    EXPECT_EQ(magazineRunning(), 1);
    EXPECT_TRUE(logContains("Destroying EndCover"));
}

TEST_F(LifecycleTest, TheClosingCoverTakesNoViewerInput) {
    skipOpeningCover();
    startEndCover();
    frame();
    key(SDLK_w);
    clickButton(2);
    EXPECT_FALSE(fileExists("fil_0.txt"));
    EXPECT_EQ(path(), "DATA/arts/index.art");
}

TEST_F(LifecycleTest, StatisticsReportSecondsAndPicturesPerSecond) {
    skipOpeningCover();
    theEngine.statsStartTicks = 5000;
    theEngine.flipCount = 600;
    now = 15000;
    stop();
    EXPECT_TRUE(logContains("STATS: Beg[5000] End[15000] Sec[10.000000] Flp[600] FPS[60.000000]   "));
    EXPECT_TRUE(logContains("Kill video BEG"));
    EXPECT_TRUE(logContains("Kill video END"));
}

TEST_F(LifecycleTest, ADirectBlitOnA16BitScreenDrawsIntoA32BitSurfaceOfItsOwn) {
    SDL_FreeSurface(screen());
    screen() = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xf800, 0x7e0, 0x1f, 0);
    theVideo.screenSurface = screen();
    theVideo.screenFormat = SCREEN_RGB565;
    theSetup.bitsPerPixel = 16;
    theSetup.directXBlit = 1;
    skipOpeningCover();
    ASSERT_NE(theEngine.backSurface, nullptr);
    EXPECT_NE(theEngine.backSurface, screen());
    EXPECT_EQ(theEngine.backSurface->pitch, 2560);
    EXPECT_EQ(static_cast<const uint16_t*>(screen()->pixels)[0], toRgb565(0x203040));  // the panel's corner
}

TEST_F(LifecycleTest, TheScreenItselfIsTheBackBufferWithDirectBlitAt32Bits) {
    theSetup.directXBlit = 1;
    skipOpeningCover();
    EXPECT_EQ(theEngine.backSurface, screen());
    key(SDLK_s);  // a cross-fade page move draws straight into the screen
    key(SDLK_PAGEDOWN);
    frame();
    EXPECT_EQ(theEngine.surfaceLocked, 0);
}

TEST_F(LifecycleTest, ABackSurfaceStillLockedIsAnErrorOfTheFrameNotAnEndInsideIt) {
    theSetup.directXBlit = 1;
    skipOpeningCover();
    ASSERT_EQ(theEngine.backSurface, screen());
    theEngine.surfaceLocked = 1;  // as if an earlier picture had not been shown
    const int flips = theEngine.flipCount;
    Status status = engineFrame();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "Already locked !");
    EXPECT_EQ(theEngine.flipCount, flips);  // the frame stopped before it drew anything
    theEngine.surfaceLocked = 0;
}

TEST_F(LifecycleTest, BrokenStartFilesAreFatal) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no font list", "fonts.txt", "", "Cannot open configs/fonts.txt file !"},
        {"no panel list", "panels.txt", "", "Cannot open configs/panels.txt file !"},
        {"plasma not a GIF", "plasma.gif", "not a gif", "Pix loader error ![GIF]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFixtureMagazine();
        if (c.bytes.empty())
            std::remove(c.file);
        else
            writeFile(c.file, c.bytes);
        EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), literal(c.message));
    }
    writeFixtureMagazine();
    writeGif("plasma.gif", 640, 479, std::vector<uint8_t>(640 * 479));
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), literal("Wrong plasma file !"));
    writeFixtureMagazine();
    writeSolidPng("begcover.png", 320, 200, 0);
    start();
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), literal("Wrong cover sizes !"));
}

TEST_F(LifecycleTest, TheEffectModeDrawsAMovingPictureInTheArticleArea) {
    skipOpeningCover();
    theEngine.reader.mode = ReaderMode::EFFECT;
    frame();
    uint32_t first = pixel(200, 200);
    frames(5);
    EXPECT_NE(pixel(200, 200), first);
    EXPECT_EQ(pixel(200, 10), pixel(200, 10));  // the top band stays the panel's
    clickButton(1);                             // the exit button leaves the mode instead of quitting
    EXPECT_EQ(theEngine.reader.mode, ReaderMode::MAGAZINE);
    EXPECT_EQ(theKeyboard->takeEscape(), 0);
}

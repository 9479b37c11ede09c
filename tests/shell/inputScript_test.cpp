#include "ShellFixture.h"
#include "base/clock.h"
#include "input/eventSource.h"

using InputScriptTest = ShellTest;

TEST_F(InputScriptTest, BatchesEventsAndAdvancesTheClockPerBatch) {
    ASSERT_TRUE(setInputScript("clock 16\nkey down shift+a\npress 3 10 20\nframe\nmotion 5 6\n"));
    SDL_Event e;
    EXPECT_EQ(kwPollEvent(&e), 0);  // the clock line ends a batch of its own
    EXPECT_EQ(kwTicks(), 16u);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_a);
    EXPECT_NE(e.key.keysym.mod & KMOD_SHIFT, 0);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(e.button.button, 3);
    EXPECT_EQ(e.button.y, 20);
    EXPECT_EQ(kwPollEvent(&e), 0);
    EXPECT_EQ(kwTicks(), 32u);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_MOUSEMOTION);
    // A script that has run out closes the window, so a scripted run always ends.
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
}

TEST_F(InputScriptTest, ALineItCannotReadInstallsNothing) {
    std::string error;
    for (const char* bad : {"key down nosuchkey", "key sideways a", "press 1 2", "jump", "clock -5"}) {
        EXPECT_FALSE(setInputScript(std::string("frame\n") + bad + "\n", &error)) << bad;
        EXPECT_EQ(error, bad);
    }
    EXPECT_FALSE(loadInputScript("missing.txt", &error));
}

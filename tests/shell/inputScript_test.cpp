#include "ShellFixture.h"
#include "base/clock.h"
#include "gfx/screen.h"
#include "input/eventSource.h"

using InputScriptTest = ShellTest;

TEST_F(InputScriptTest, BatchesEventsAndMovesTheClockPerPictureShown) {
    ASSERT_TRUE(setInputScript("clock 16\nkey down shift+a\npress 3 10 20\nframe\nmotion 5 6\n"));
    SDL_Event e;
    EXPECT_EQ(kwTicks(), 0u);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_a);
    EXPECT_NE(e.key.keysym.mod & KMOD_SHIFT, 0);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(e.button.button, 3);
    EXPECT_EQ(e.button.y, 20);
    EXPECT_EQ(kwPollEvent(&e), 0);
    EXPECT_EQ(kwTicks(), 0u);  // no picture shown yet
    flipScreen();
    flipScreen();
    EXPECT_EQ(kwTicks(), 32u);
    ASSERT_EQ(kwPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_MOUSEMOTION);
    // A script that has run out closes the window once a batch, so a scripted run always ends.
    for (int batch = 0; batch < 2; ++batch) {
        ASSERT_EQ(kwPollEvent(&e), 1);
        EXPECT_EQ(e.type, SDL_QUIT);
        ASSERT_EQ(kwPollEvent(&e), 0);
    }
}

TEST_F(InputScriptTest, AWaitEndsBatchesUntilItsTimeHasPassedAndShotsGoToTheHook) {
    std::vector<std::string> shots;
    setShotHook([&](const std::string& name) { shots.push_back(name + "@" + std::to_string(kwTicks())); });
    ASSERT_TRUE(setInputScript("shot first\nshot later 15\nwait 25\nshot second\nkey down a\n"));
    SDL_Event e;
    int batches = 0;
    while (kwPollEvent(&e) == 0) {
        ++batches;
        flipScreen();  // each frame shows one picture: 10 ms
    }
    EXPECT_EQ(batches, 3);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    // The delayed shot is taken as the first picture at 15 ms or later is shown (the clock then
    // moves on by its step).
    EXPECT_EQ(shots, (std::vector<std::string>{"first@0", "later@20", "second@30"}));
    setShotHook(nullptr);
}

TEST_F(InputScriptTest, ASecondDelayedShotWaitsItsTurnInsteadOfCancellingTheFirst) {
    std::vector<std::string> shots;
    setShotHook([&](const std::string& name) { shots.push_back(name + "@" + std::to_string(kwTicks())); });
    // The second is due before the first, so it is taken with it, after it.
    ASSERT_TRUE(setInputScript("shot slow 25\nshot quick 5\nframe\nshot last 12\nwait 60\nkey down ;\n"));
    SDL_Event e;
    while (kwPollEvent(&e) == 0) flipScreen();
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_SEMICOLON);  // the key's own character names it
    EXPECT_EQ(shots, (std::vector<std::string>{"slow@30", "quick@30", "last@30"}));
    setShotHook(nullptr);
}

TEST_F(InputScriptTest, ALineItCannotReadInstallsNothing) {
    std::string error;
    for (const char* bad : {"key down nosuchkey", "key sideways a", "press 1 2", "jump", "clock -5", "wait", "shot ../x"}) {
        EXPECT_FALSE(setInputScript(std::string("frame\n") + bad + "\n", &error)) << bad;
        EXPECT_EQ(error, bad);
    }
    EXPECT_FALSE(loadInputScript("missing.txt", &error));
}

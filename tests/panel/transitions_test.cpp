// The frame operations of the page transitions.
#include "panelFixture.h"

namespace {
constexpr uint32_t OLD = 0xff0000, NEW = 0x0000ff;

// A panel with a 40-row top band and a 400-row article area; bufferA all OLD, bufferB all NEW.
class TransitionTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        Pix background;
        createPix(background, 640, 480);
        clearRect(0, 0, 0, 640, 480, background, CLEAR_SOLID, 1.0f);
        panel = orFatal(Panel::fromPicture(background, 40, 440)).release();
        fill(panel->bufferA, OLD);
        fill(panel->bufferB, NEW);
    }
    void TearDown() override {
        delete panel;
        PanelTest::TearDown();
    }
    static void fill(Pix& pix, uint32_t colour) {
        for (int i = 0; i < pix.width * pix.height; ++i) pix.pixels[i] = colour;
    }
    uint32_t area(int x, int y) const { return at(x, 40 + y); }

    Panel* panel = nullptr;
};
}  // namespace

TEST(Slides, PagesArePlacedByTheProgress) {
    struct Case {
        SlidePlacement (*place)(int, int, float);
        int textX;
        float t;
        int x1, x2;
    };
    for (Case c :
         {Case{slideRightHalfPlacement, 0, 0.5f, 160, -160}, Case{slideLeftHalfPlacement, 0, 0.5f, -160, 160},
          Case{slideLeftFullPlacement, 20, 0.25f, -140, 500}, Case{slideRightFullPlacement, 20, 0.25f, 180, -460},
          Case{slideRightHalfPlacement, 7, 0.999f, 326, 6}}) {
        SlidePlacement p = c.place(c.textX, 640, c.t);
        EXPECT_EQ(p.x1, c.x1) << c.t;
        EXPECT_EQ(p.x2, c.x2) << c.t;
    }
    // At the end every incoming page stands at the text origin.
    for (auto place :
         {slideRightHalfPlacement, slideLeftHalfPlacement, slideLeftFullPlacement, slideRightFullPlacement})
        EXPECT_EQ(place(12, 640, 1.0f).x2, 12);
}

TEST_F(TransitionTest, DissolveTurnsPixelsBelowTheThresholdForGood) {
    Pix8 map;
    createPix8(map, 700, 400);  // wider than the area: rows advance by the map's own width
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 700; ++x) map.pixels[y * 700 + x] = uint8_t(x);
    EXPECT_EQ(plasmaThreshold(0.5f), 128u);
    EXPECT_EQ(plasmaThreshold(0.999f), 255u);
    EXPECT_EQ(messageOf(panel->plasmaDissolve(0.5f, screen, map)), "");
    for (int x : {0, 127, 128, 255, 256, 383, 384, 639}) EXPECT_EQ(area(x, 200), (x & 255) < 128 ? NEW : OLD) << x;
    EXPECT_EQ(at(0, 39), 0u);
    EXPECT_EQ(messageOf(panel->plasmaDissolve(0.25f, screen, map)), "");
    EXPECT_EQ(area(100, 5), NEW) << "nothing turns back";
    EXPECT_EQ(area(200, 5), OLD);
    clearScreen();
    for (float t : {0.0f, 1.0f}) EXPECT_EQ(messageOf(panel->plasmaDissolve(t, screen, map)), "");
    EXPECT_EQ(area(0, 0), 0u) << "t outside (0, 1) draws nothing";
    freePix8(map);

    createPix8(map, 639, 400);
    EXPECT_EQ(messageOf(panel->plasmaDissolve(0.5f, screen, map)), "Bad plasma !");
    freePix8(map);
    createPix8(map, 640, 399);
    EXPECT_EQ(messageOf(panel->plasmaDissolve(0.5f, screen, map)), "Bad plasma !");
    freePix8(map);
}

TEST_F(TransitionTest, CrossFadeBlendsTheNewAreaOverTheOld) {
    fill(panel->bufferA, 0xffffff);
    fill(panel->bufferB, 0);
    panel->crossFade(0.5f, screen);
    EXPECT_EQ(area(0, 0), 0x7f7f7fu);
    EXPECT_EQ(area(639, 399), 0x7f7f7fu);
    EXPECT_EQ(at(0, 39), 0u);
    EXPECT_EQ(at(0, 440), 0u);
    clearScreen();
    for (float t : {0.0f, 1.0f}) panel->crossFade(t, screen);
    EXPECT_EQ(area(0, 0), 0u);
}

TEST_F(TransitionTest, CrossFadeEqualsTheTableBlendForEveryPixelAndProgress) {
    uint32_t seed = 99;
    for (Pix* p : {&panel->bufferA, &panel->bufferB})
        for (int i = 0; i < 640 * 400; ++i) p->pixels[i] = (seed = seed * 1664525u + 1013904223u);
    Pix expected;
    createPix(expected, 640, 480);
    for (int k = 1; k < 1000; k += 7) {
        const float t = k / 1000.0f;
        panel->crossFade(t, screen);
        blit(panel->bufferA, 0, 40, expected, BLIT_OPAQUE, 1.0f);
        blit(panel->bufferB, 0, 40, expected, BLIT_BLEND, t);
        int differing = 0;
        for (int i = 40 * 640; i < 440 * 640; ++i) differing += screen.pixels[i] != expected.pixels[i];
        ASSERT_EQ(differing, 0) << t;
    }
    freePix(expected);
}

TEST_F(TransitionTest, PageTurnSweepsASlantedBoundary) {
    WipeLine line = pageTurnLine(640, 400, 0.5f, 0);
    EXPECT_EQ(line.xTop, 486);
    EXPECT_EQ(line.xBottom, 152);

    // bufferB shows every pixel's own position, so that the straight part of the new page can be
    // told from the turned-over corner, which shows it folded.
    auto newPixel = [](int x, int y) { return 0x100000u + uint32_t(y * 640 + x); };
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) panel->bufferB.pixels[y * 640 + x] = newPixel(x, y);
    EXPECT_EQ(messageOf(panel->pageTurn(0.5f, screen, 0)), "");
    // Row 200: the old page left of the line's foot, the fold up to the line near x = 319, the new
    // page straight from there on.
    int straight = 639;
    while (straight > 0 && area(straight - 1, 200) == newPixel(straight - 1, 200)) --straight;
    EXPECT_NEAR(straight, 319, 1);
    EXPECT_EQ(area(150, 200), OLD);
    EXPECT_NE(area(250, 200), OLD);
    EXPECT_NE(area(250, 200), newPixel(250, 200));
    EXPECT_EQ(area(151, 399), OLD);
    EXPECT_EQ(area(487, 0), newPixel(487, 0));

    // Direction 1 starts from the other picture: the new page grows from the left.
    EXPECT_EQ(messageOf(panel->pageTurn(0.25f, screen, 1)), "");
    EXPECT_EQ(area(0, 200), newPixel(0, 200));
    EXPECT_EQ(area(639, 200), OLD);
    clearScreen();
    EXPECT_EQ(messageOf(panel->pageTurn(1.0f, screen, 0)), "");
    EXPECT_EQ(area(0, 0), 0u);
}

TEST_F(TransitionTest, PageTurnEqualsBothPassesOfTheWipeLine) {
    // Both pictures full of distinct pixels; the page turn must leave exactly what the two plain
    // passes of drawWipeLine leave, whatever the progress and direction.
    for (int i = 0; i < 640 * 400; ++i) {
        panel->bufferA.pixels[i] = 0x1000000u + uint32_t(i);
        panel->bufferB.pixels[i] = 0x2000000u + uint32_t(i) * 7u;
    }
    Pix expected;
    createPix(expected, 640, 480);
    for (float t : {0.01f, 0.2f, 0.5f, 0.77f, 0.99f}) {
        for (int direction : {0, 1}) {
            clearScreen();
            EXPECT_EQ(messageOf(panel->pageTurn(t, screen, direction)), "");
            clearRect(0, 0, 0, 640, 480, expected, CLEAR_SOLID, 1.0f);
            Pix view = articleRowsOf(expected, 40, 640, 400).value();
            const Pix& first = direction ? panel->bufferB : panel->bufferA;
            const Pix& second = direction ? panel->bufferA : panel->bufferB;
            WipeLine line = pageTurnLine(640, 400, t, direction);
            for (WipePass pass : {WIPE_SPLIT, WIPE_FOLD})
                EXPECT_EQ(messageOf(drawWipeLine(line.xBottom, 400, line.xTop, 0, view, first, second, pass)), "");
            int differing = 0;
            for (int i = 0; i < 640 * 480; ++i) differing += screen.pixels[i] != expected.pixels[i];
            EXPECT_EQ(differing, 0) << t << " " << direction;
        }
    }
    freePix(expected);
}

TEST_F(TransitionTest, PageTurnNeedsAnAreaInsideTheScreen) {
    Pix small;
    createPix(small, 640, 439);
    EXPECT_EQ(messageOf(panel->pageTurn(0.5f, small, 0)), "Internal !");
    freePix(small);
    createPix(small, 641, 480);
    EXPECT_EQ(messageOf(panel->pageTurn(0.5f, small, 0)), "Internal !");
    freePix(small);
}

TEST(WipeLine, TheCornerFoldsARowUpwards) {
    // One point at (2, 3) of an 8x4 area: column 2 from row 3 upwards takes row 3 of the second
    // picture from column 2 on, as many pixels as there are rows above (3) or columns left (6).
    Pix dst, first, second;
    for (Pix* p : {&dst, &first, &second}) createPix(*p, 8, 4);
    for (int i = 0; i < 32; ++i) {
        dst.pixels[i] = 0;
        first.pixels[i] = 1000 + i;
        second.pixels[i] = 2000 + i;
    }
    EXPECT_EQ(messageOf(drawWipeLine(2, 3, 2, 3, dst, first, second, WIPE_FOLD)), "");
    EXPECT_EQ(dst.pixels[3 * 8 + 2], 2000u + 3 * 8 + 2);
    EXPECT_EQ(dst.pixels[2 * 8 + 2], 2000u + 3 * 8 + 3);
    EXPECT_EQ(dst.pixels[1 * 8 + 2], 2000u + 3 * 8 + 4);
    EXPECT_EQ(dst.pixels[0 * 8 + 2], 0u);
    EXPECT_EQ(dst.pixels[3 * 8 + 3], 0u);

    EXPECT_EQ(messageOf(drawWipeLine(3, 1, 3, 1, dst, first, second, WIPE_SPLIT)), "");  // row 1 split at column 3
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.pixels[8 + x], uint32_t(x < 3 ? 1000 + 8 + x : 2000 + 8 + x));
    EXPECT_EQ(messageOf(drawWipeLine(-5, 0, 20, 0, dst, first, second, WIPE_SPLIT)),
              "");  // x-major, rows outside skipped, columns clipped
    EXPECT_EQ(dst.pixels[0], 1000u) << "the last point visited lies beyond the row: all of it from first";
    EXPECT_EQ(dst.pixels[7], 1007u);
    for (Pix* p : {&dst, &first, &second}) freePix(*p);
}

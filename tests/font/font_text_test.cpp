// Drawing, measuring and hit-testing text with hand-made glyph sets.
#include <memory>
#include <random>
#include <string>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/textDrawPaths.h"
#include "font_support.h"

namespace {
constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t BG = 0x204060;

class TextOps : public InTempDir {
protected:
    // The reference below is bound to this owner, so the two members must keep their order:
    // members are initialised in the order of their declaration.
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
};

// Three plain glyphs a, b, c (5 wide, advance 5) in a strip of 4 rows.
struct Abc : HandGlyphs {
    // Two rows in a strip of four are aligned to the bottom, so a glyph drawn at y has its ink in
    // rows y - 2 and y - 1. Row y itself stays free, which the underline test relies on.
    Abc() : HandGlyphs(4) {
        for (int c : {'a', 'b', 'c'}) add(c, {"#####", "#####"}, 5);
        // Differs from the strip height of 4, which tells the two heights apart: textExtent
        // reports 4, hitText works with 12.
        set.pointHeight = 12;
    }
};
}  // namespace

TEST_F(TextOps, SpaceAnd255MoveThePenWithTheirSpacingButAreNeverDrawn) {
    HandGlyphs g(4);
    g.add('A', {"##", "##"}, 3);
    g.add(' ', {"#"}, 4);  // ink that must never show
    g.add(255, {"#"}, 5);
    Canvas canvas(40, 10, BG);
    pool.charSpacing = 0.5f;
    pool.spaceSpacing = 2.0f;
    // The pen goes 0, 3.5, 10, 15.5, 19: every code adds its advance and 0.5, the space 2 more.
    // The literal is split because a hex escape takes in all hex digits that follow, and A is one.
    int width = pool.drawText(
        "A \xff"
        "A",
        0, 8, WHITE, &g.set, canvas.pix, 0, 0);
    EXPECT_EQ(width, 19);  // 3 + 4 + 5 + 3, four letter spacings, one word spacing
    int first, last;
    canvas.inkColumns(BG, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 17);  // the second A at trunc(15.5 + 0.5)
    EXPECT_EQ(canvas.count(WHITE), 8);
    EXPECT_EQ(canvas.at(16, 7), WHITE);
}

// The count stops at the first character whose end reaches maxWidth and includes it: at 5 the a
// ends exactly there and gives 1, at 6 the b is needed too and gives 2. A text that stays below
// the limit gives its whole length; empty text, null text and a null set give -1.
TEST_F(TextOps, CharsFittingCountsTheCharacterThatReachesTheLimit) {
    Abc g;
    struct Case {
        const char* text;
        int maxWidth, expected;
    } cases[] = {{"abc", 3, 1},   {"abc", 5, 1}, {"abc", 6, 2},    {"abc", 15, 3},
                 {"abc", 100, 3}, {"", 10, -1},  {nullptr, 10, -1}};
    for (const Case& c : cases) EXPECT_EQ(pool.charsFitting(c.text, &g.set, c.maxWidth), c.expected) << c.maxWidth;
    EXPECT_EQ(pool.charsFitting("abc", nullptr, 10), -1);
    pool.spaceSpacing = 3;  // only after a space
    EXPECT_EQ(pool.charsFitting("ab", &g.set, 11), 2);
}

TEST_F(TextOps, TextExtentRoundsTheSumAndTakesHeightFromTheProbeLetters) {
    Abc g;
    pool.charSpacing = 0.25f;
    EXPECT_EQ(pool.textExtent("aa", &g.set).width, 11);  // 10.5 rounds up
    EXPECT_EQ(pool.textExtent("aa", &g.set).height, 4);
    // The set has no j glyph; its entry in the bottom table is enough. Four strip rows and 2 above
    // the baseline make 6, even though the text measured is only an a.
    g.set.bottom['j'] = 2;  // a probe letter standing above the baseline makes the box taller
    EXPECT_EQ(pool.textExtent("a", &g.set).height, 6);
    EXPECT_EQ(pool.textExtent("", &g.set).width, 0);
    EXPECT_EQ(pool.textExtent("a", nullptr).height, 0);
}

TEST_F(TextOps, HitTextUsesTheWidthAndTheNominalHeight) {
    Abc g;  // "ab" is 10 wide, pointHeight 12
    // Both edges belong to the box: x runs from 10 to 20, y from 20 - 12 = 8 down to the baseline
    // at 20. The last four points lie one pixel beyond each side in turn.
    struct Case {
        int px, py, hit;
    } cases[] = {{10, 20, 1}, {20, 8, 1}, {15, 14, 1}, {21, 20, 0}, {9, 20, 0}, {10, 7, 0}, {10, 21, 0}};
    for (const Case& c : cases) EXPECT_EQ(pool.hitText(c.px, c.py, "ab", 10, 20, &g.set), c.hit) << c.px << "," << c.py;
    EXPECT_EQ(pool.hitText(10, 20, "", 10, 20, &g.set), 0);
}

TEST_F(TextOps, UnderlineRunsFromColumnZeroToThePenAndIsClipped) {
    Abc g;
    g.set.underline = 1;
    Canvas canvas(40, 10, BG);
    // Six advances of 5 from -20 end at 10. The glyphs use rows 7 and 8, so row 9 holds the line
    // alone, and the pen's own column is not painted.
    pool.drawText("aaaaaa", -20, 9, WHITE, &g.set, canvas.pix, 0, 0);  // the pen ends at 10
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.at(x, 9), WHITE) << x;
    EXPECT_EQ(canvas.at(10, 9), BG);

    Canvas right(40, 10, BG);
    // When the text starts inside the picture the line starts there too, so column 34 stays
    // background. The pen ends at 45, and the line is cut at the right edge.
    pool.drawText("aa", 35, 9, WHITE, &g.set, right.pix, 0, 0);
    EXPECT_EQ(right.at(39, 9), WHITE);
    EXPECT_EQ(right.at(34, 9), BG);

    Canvas below(40, 10, BG);
    pool.drawText("aa", 0, 12, WHITE, &g.set, below.pix, 0, 0);  // row 12 lies outside: no line
    EXPECT_EQ(below.count(BG), 400);
}

TEST_F(TextOps, WholeGlyphsOnlySkipsCutGlyphsOthersAreClipped) {
    HandGlyphs g(4);
    g.add('a', {"###", "###", "###", "###"}, 4);  // rows y - 4 ... y - 1
    // Pixels are visible rows times 3: at y 2 the glyph covers rows -2 to 1 and shows two, at y 11
    // rows 7 to 10 and shows three. With the whole flag both draw nothing. At y 9 it fits and is
    // drawn in spite of the flag; at -1 and 14 it lies fully outside.
    struct Case {
        int y, whole, pixels;
    } cases[] = {{2, 1, 0}, {2, 0, 6}, {11, 1, 0}, {11, 0, 9}, {9, 1, 12}, {-1, 0, 0}, {14, 0, 0}};
    for (const Case& c : cases) {
        Canvas canvas(10, 10, BG);
        pool.drawText("a", 0, c.y, WHITE, &g.set, canvas.pix, c.whole, 0);
        EXPECT_EQ(canvas.count(WHITE), c.pixels) << "y " << c.y << " whole " << c.whole;
    }
}

TEST_F(TextOps, WideGlyphsAreClippedAtBothSides) {
    HandGlyphs g(2, 256);
    // '*' and '#' both come out white with half-tone on, so each visible column gives two pixels.
    // Of the 70 columns, 10 are visible at x -60, 1 at -69, 5 at 25 and 1 at 29.
    g.add('w', {std::string(70, '*'), std::string(70, '#')}, 71);
    for (int x : {-60, -69, 25, 29}) {
        Canvas canvas(30, 4, BG);
        pool.drawGlyph(WHITE, &g.set, 'w', x, 3, canvas.pix, 0, 1);
        int visible = std::max(0, std::min(30, x + 70) - std::max(0, x));
        EXPECT_EQ(canvas.count(WHITE), 2 * visible) << x;
    }
}

// Every placement of an irregular glyph, against the rule written out pixel by pixel: the fast
// paths (whole groups on the picture's grid, with either group painter, from the strips or from
// the ink rows) and the clipped one must agree with it everywhere.
TEST_F(TextOps, EveryPlacementMatchesThePixelRule) {
    const std::vector<std::string> rows = {"#+*..+#..#++#", "+...#########", ".*+.#...+...#", "............."};
    HandGlyphs g(5);  // an empty row above and below the ink
    g.add('q', rows, 14, 0);
    const int W = 21, H = 7;
    for (GlyphPainter painter : ALL_GLYPH_PAINTERS)
        for (bool inkRows : {false, true}) {
            if (!useGlyphPainter(painter)) continue;  // a processor without it
            g.useInkRows(inkRows);
            // From fully above the picture down to a single ink row left at the bottom, and from
            // fully left to fully right, so both side edges cut the glyph at every column.
            for (int y = -2; y <= H + 3; ++y)
                for (int x = -14; x <= W + 1; ++x) {
                    Canvas canvas(W, H, BG);
                    pool.drawGlyph(WHITE, &g.set, 'q', x, y, canvas.pix, 0, 1);
                    for (int py = 0; py < H; ++py)
                        for (int px = 0; px < W; ++px) {
                            // The strip has 5 rows and the pattern 4, so pattern row 0 falls on y
                            // - 4. The fourth pattern row is empty, which is why r stops below 3.
                            int r = py - (y - 4), k = px - x;
                            char ch = r >= 0 && r < 3 && k >= 0 && k < 13 ? rows[r][k] : '.';
                            // Half-tone over the fill: 0x20, 0x40 and 0x60, each plus 0xfe and
                            // halved, give 0x8f, 0x9f and 0xaf.
                            uint32_t expected = ch == '#' || ch == '*' ? WHITE : ch == '+' ? 0x8f9fafu : BG;
                            ASSERT_EQ(canvas.at(px, py), expected)
                                << "painter " << (int)painter << " ink rows " << inkRows << " glyph at " << x << ","
                                << y << " pixel " << px << "," << py;
                        }
                }
        }
    // The painter is chosen outside the pool, so the last choice of the loop would otherwise carry
    // over into later drawing.
    useBestGlyphPainter();
}

// Whatever the glyphs, spacing (negative spacing makes glyphs overlap), placement and painter,
// drawText must equal drawing the glyphs one by one in order at the rounded pen positions.
TEST_F(TextOps, DrawTextEqualsDrawingGlyphByGlyph) {
    // The fixed seed repeats the same glyphs and runs, so a reported run number can be reached
    // again.
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    HandGlyphs g(9, 512);
    const std::string letters = "abcdefgh";
    for (char c : letters) {
        int width = c == 'h' ? 70 : pick(1, 30), height = pick(1, 9);
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (auto& row : rows)
            for (auto& px : row) px = ".#+*"[pick(0, 3)];
        g.add(c, rows, width + pick(1, 3), pick(-3, 3));
    }
    // The space gets ink that drawText has to pass over; the slow loop leaves it out by hand.
    g.add(' ', {"#"}, 4);
    for (GlyphPainter painter : ALL_GLYPH_PAINTERS)
        for (bool inkRows : {false, true}) {
            if (!useGlyphPainter(painter)) continue;
            g.useInkRows(inkRows);
            for (int run = 0; run < 300; ++run) {
                std::string text;
                for (int n = pick(1, 12); n > 0; --n) text += (letters + " ")[pick(0, 8)];
                const int x = pick(-40, 90), y = pick(-5, 30), whole = pick(0, 1), halfTone = pick(0, 1);
                // About one run in four takes negative spacing, 0 to -6 in half steps; the others
                // take 0 to 1 in quarters, so the pen often lies between two pixels.
                pool.charSpacing = pick(0, 3) == 0 ? -pick(0, 12) * 0.5f : pick(0, 4) * 0.25f;
                pool.spaceSpacing = pick(-2, 3);
                Canvas fast(pick(60, 130), 30, BG), slow(fast.pix.width, 30, BG);
                pool.drawText(text.c_str(), x, y, WHITE, &g.set, fast.pix, whole, halfTone);
                float pen = (float)x;
                for (unsigned char c : text) {
                    // The cast cuts towards zero, so left of the picture the rounding differs from
                    // a floor: a pen at -3 becomes -2.5 and draws at -2. drawText must land on the
                    // same column.
                    if (c != ' ') pool.drawGlyph(WHITE, &g.set, c, (int)(pen + 0.5f), y, slow.pix, whole, halfTone);
                    pen += pool.charSpacing + (c == ' ' ? pool.spaceSpacing : 0.0f) + (float)g.set.advance[c];
                }
                for (int i = 0; i < fast.pix.width * fast.pix.height; ++i)
                    ASSERT_EQ(fast.pix.pixels[i], slow.pix.pixels[i])
                        << "painter " << (int)painter << " ink rows " << inkRows << " run " << run << " text '" << text
                        << "' at " << x << "," << y << " pixel " << i;
            }
        }
    useBestGlyphPainter();
}

TEST_F(TextOps, HalfToneAveragesWithTheBackgroundWhereNoSolidBitIs) {
    HandGlyphs g(1);
    g.add('h', {"#+*"}, 4);
    // The fill has its top byte set, so that the half-tone pixel below shows the byte being
    // cleared.
    Canvas canvas(4, 2, 0xff000000 | BG);
    pool.drawText("h", 0, 1, WHITE, &g.set, canvas.pix, 0, 1);
    EXPECT_EQ(canvas.at(0, 0), WHITE);
    EXPECT_EQ(canvas.at(1, 0), 0x8f9fafu);  // each channel (c + 0xfe) / 2, top byte 0
    EXPECT_EQ(canvas.at(2, 0), WHITE);      // solid wins over half-tone
    Canvas plain(4, 2, BG);
    pool.drawText("h", 0, 1, WHITE, &g.set, plain.pix, 0, 0);
    EXPECT_EQ(plain.at(1, 0), BG);
}

TEST_F(TextOps, HalfToneDrawingNeedsAHalfToneStrip) {
    Abc g;
    uint8_t* strip = g.set.halfBits;
    g.set.halfBits = nullptr;
    Canvas canvas(10, 10);
    // The drawing that ends the program runs in a child process, so the test goes on afterwards
    // with the same set. Without half-tone the absent strip does not matter.
    EXPECT_EXIT(pool.drawText("a", 0, 5, WHITE, &g.set, canvas.pix, 0, 1), ::testing::ExitedWithCode(1),
                "Antialiasing with NULL table !");
    EXPECT_EQ(pool.drawText("a", 0, 5, WHITE, &g.set, canvas.pix, 0, 0), 5);
    EXPECT_EQ(pool.drawText("", 0, 5, WHITE, &g.set, canvas.pix, 0, 0), 0);
    EXPECT_EQ(pool.drawText("a", 0, 5, WHITE, nullptr, canvas.pix, 0, 0), 0);
    // Nothing else holds this pointer, so it goes back into the set before g is destroyed.
    g.set.halfBits = strip;
}

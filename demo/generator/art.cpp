// Covers, cursor, icon, search box, plasma map and the articles' illustrations.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "output.h"

namespace {
constexpr float PI_F = 3.14159265f;

// Opaque wherever the picture is not pure background black.
std::vector<uint8_t> inked(const Canvas& c, float threshold = 0.02f) {
    std::vector<uint8_t> opaque(size_t(c.width()) * c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgb& p = c.at(x, y);
            // The sum of the channels is compared, so with the default threshold a faint trace
            // such as 0.005 in each channel (0.015 in all) turns transparent. The comparison is
            // strict: at threshold 0 pure black still drops out and the rest stays.
            opaque[size_t(y) * c.width() + x] = p.r + p.g + p.b > threshold;
        }
    return opaque;
}

// Paints rows from `horizon` down as a darkened, rippled mirror of the rows above. Row horizon + k
// copies row horizon - 1 - k: with the horizon at 90, row 90 reads row 89 and row 169 reads row
// 10. The source rows lie above the horizon and are not written here, so the loop order does not
// disturb them. What should be reflected must be drawn before the call, and what should stand in
// front of the water after it.
void drawWater(Canvas& c, int horizon, Rgb tint, unsigned seed) {
    for (int y = horizon; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            int mirror = std::max(0, 2 * horizon - y - 1);
            float ripple = std::sin(float(y) * 0.9f + 3 * valueNoise(float(x) / 30, float(y) / 6, 64, seed)) * 3;
            int sx = std::clamp(int(float(x) + ripple), 0, c.width() - 1);
            Rgb reflected = c.at(sx, std::min(mirror, c.height() - 1));
            float depth = float(y - horizon) / float(c.height() - horizon);
            // The tint's weight grows from 0.35 at the horizon towards 0.75 at the bottom edge, so
            // the reflection fades with depth.
            c.at(x, y) = mix(scale(reflected, 0.55f), tint, 0.35f + 0.4f * depth);
        }
}

// Seven petals at equal angles, turned by 0.3 radians, each with a darker vein along 70% of its
// length. `open` scales the petals' length fully but their width by less than half as much: at
// 0.85 a petal has 85% of its length and 94% of its width. The heart is drawn last to cover the
// petals' common base.
void drawFlower(Canvas& c, float cx, float cy, float radius, Rgb petal, Rgb heart, float open) {
    for (int i = 0; i < 7; ++i) {
        float a = float(i) * 2 * PI_F / 7 + 0.3f;
        Point tip{cx + std::cos(a) * radius * open, cy + std::sin(a) * radius * open};
        c.polygon(leafShape({cx, cy}, tip, radius * 0.28f * (0.6f + 0.4f * open), 0.0f), petal, 0.92f);
        c.line({cx, cy}, {cx + std::cos(a) * radius * open * 0.7f, cy + std::sin(a) * radius * open * 0.7f}, 1, 0.5f,
               scale(petal, 0.7f), 0.6f);
    }
    c.disc(cx, cy, radius * 0.22f, heart);
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 2 * PI_F / 9;
        c.disc(cx + std::cos(a) * radius * 0.12f, cy + std::sin(a) * radius * 0.12f, radius * 0.035f, scale(heart, 0.6f));
    }
}

void starField(Canvas& c, int count, int maxY, unsigned seed) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        float x = random.range(0, float(c.width())), y = random.range(0, float(maxY));
        float r = random.range(0.8f, 2.4f);
        // maxY bounds the centres, not the light, so a star near it can shine up to about 5 pixels
        // lower.
        c.glow(x, y, r * 2.2f, hex(0xdfe6ff), random.range(0.3f, 0.9f));
    }
}

void vignette(Canvas& c, float strength) {
    float cx = float(c.width()) / 2, cy = float(c.height()) / 2;
    c.shade([&](int x, int y, Rgb p) {
        float d = std::hypot((float(x) - cx) / cx, (float(y) - cy) / cy);
        // d is 0 at the centre and its square is about 2 in the corners, so a corner keeps 1 -
        // strength of its light and the middle of an edge 1 - strength / 2. With strength 0.6 that
        // is 0.4 and 0.7.
        return scale(p, 1.0f - strength * d * d * 0.5f);
    });
}

// A quillwort plant drawn large and labelled, as on a botanist's plate.
void botanicalPlate(Canvas& c) {
    c.shade([](int x, int y, Rgb) {
        // The weights 0.6 and 0.4 add up to 1, so n stays in 0..1 and the paper stays between the
        // two colours.
        float n = valueNoise(float(x) / 40, float(y) / 40, 64, 21) * 0.6f + valueNoise(float(x) / 9, float(y) / 9, 128, 22) * 0.4f;
        return mix(hex(0xefe2c2), hex(0xd9c79d), n);
    });
    c.roundBoxOutline(18, 18, float(c.width()) - 36, float(c.height()) - 36, 3, 2, hex(0x6b5226), 0.8f);
    c.roundBoxOutline(24, 24, float(c.width()) - 48, float(c.height()) - 48, 2, 1, hex(0x6b5226), 0.6f);
    drawQuillwortTuft(c, 250, 380, 300, 26, hex(0x3d6b3a), 77);
    // Roots and the corm.
    Random random(5);
    // Angles between 0.3 and PI - 0.3 have a positive sine, and y grows downwards, so the roots
    // all point down. The corm's disc, drawn afterwards, hides where they meet.
    for (int i = 0; i < 22; ++i) {
        float a = random.range(0.3f, PI_F - 0.3f), length = random.range(30, 80);
        c.curve({250, 384}, {250 + std::cos(a) * length * 0.3f, 392}, {250 + std::cos(a) * length * 0.8f, 384 + length * 0.5f},
                {250 + std::cos(a) * length, 384 + std::sin(a) * length}, 1.4f, 0.4f, hex(0x7a5a33), 0.8f);
    }
    c.disc(250, 384, 14, hex(0x8a6a3e));
    c.disc(246, 380, 5, hex(0xb08a56), 0.7f);
    // A detail in a circle: the spore chamber at the leaf base.
    c.disc(490, 190, 88, hex(0xf6ecd3));
    c.ring(490, 190, 88, 2, hex(0x6b5226));
    c.polygon(leafShape({490, 270}, {490, 112}, 34, 0.0f), hex(0x6f9a5c), 0.85f);
    Random spores(9);
    for (int i = 0; i < 60; ++i) {
        float sx = 490 + spores.range(-22, 22), sy = 190 + spores.range(-20, 50);
        // Keeps the spores inside an ellipse around (490, 205), 24 wide and 58 high to each side,
        // so fewer than 60 may appear. A spore at (512, 170) gives about 1.1 and is dropped; one
        // at (512, 205) gives 0.92 and stays.
        if (std::hypot((sx - 490) / 24, (sy - 205) / 58) < 1) c.disc(sx, sy, 2.2f, hex(0x4a3a22), 0.8f);
    }
    c.line({330, 300}, {420, 230}, 1, 1, hex(0x6b5226), 0.7f);
    Lettering book(debianFont::BOOK), italic(debianFont::BOOK_ITALIC);
    italic.draw(c, "Isoetes lacustris", 44, 62, 30, hex(0x3a2a14));
    book.draw(c, "the lake quillwort, drawn by the magazine's own code", 46, 86, 15, hex(0x5a4626));
    book.draw(c, "fig. 1 - whole plant", 60, 440, 14, hex(0x5a4626));
    book.draw(c, "fig. 2 - spores at the leaf base", 420, 304, 14, hex(0x5a4626));
}
}  // namespace

void drawQuillwortTuft(Canvas& c, float x, float y, float height, int leaves, Rgb colour, unsigned seed, float alpha) {
    Random random(seed);
    for (int i = 0; i < leaves; ++i) {
        // Fans the leaves evenly from -1.1 to 1.1, then shifts each by up to 0.15: five leaves
        // start from -1.1, -0.55, 0, 0.55 and 1.1. The max keeps a single leaf from dividing by
        // zero.
        float spread = (float(i) / float(std::max(leaves - 1, 1)) - 0.5f) * 2.2f + random.range(-0.15f, 0.15f);
        // Leaves that lean more are shorter. At a spread of 1 the height loses a quarter, after
        // the random factor.
        float h = height * random.range(0.55f, 1.0f) * (1.0f - 0.25f * std::fabs(spread));
        Point tip{x + spread * h * 0.55f, y - h * (1.0f - 0.2f * std::fabs(spread))};
        Point c1{x + spread * h * 0.05f, y - h * 0.45f};
        Point c2{tip.x - spread * h * 0.12f, tip.y + h * 0.25f};
        Rgb shade = mix(colour, scale(colour, 0.65f), random.uniform());
        // The stroke is a 55th of the height at the base but at least 2 pixels, so small tufts
        // stay visible: height 300 gives about 5.5, while the icon's 22 gives 2. This takes the
        // leaf's fourth random number; adding or reordering draws changes the tufts in all the
        // pictures.
        c.curve({x + random.range(-3, 3), y}, c1, c2, tip, std::max(2.0f, height / 55), 0.6f, shade, alpha);
    }
}

void drawNightSky(Canvas& c, unsigned seed) {
    // Stars are kept to the upper two thirds, rows 0 to 320 on a 480-row canvas.
    c.verticalGradient(hex(0x050a1c), hex(0x23345e));
    starField(c, 140, c.height() * 2 / 3, seed);
}

void makeCovers() {
    Lettering display(debianFont::SERIF_BOLD), italic(debianFont::BOOK_ITALIC), sans(debianFont::SANS);
    {
        Canvas c(640, 480);
        c.verticalGradient(0, 330, hex(0x040816), hex(0x2a3a6a));
        starField(c, 180, 300, 41);
        c.glow(500, 236, 170, hex(theme::AMBER), 0.35f);
        c.disc(500, 236, 36, hex(0xffe2a0));
        // The far shore: low hills along the horizon.
        std::vector<Point> shore = {{0, 331}};
        for (int x = 0; x <= 640; x += 8)
            shore.push_back({float(x), 318 - 10 * std::sin(float(x) / 70) - 6 * valueNoise(float(x) / 40, 0, 64, 40)});
        // The outline closes on row 331, one below the horizon, so no sky shows between hills and
        // water; drawWater then paints over the surplus from row 330.
        shore.push_back({640, 331});
        c.polygon(shore, hex(0x0b1528));
        // The sky, moonlike disc and hills must be in place by now, since the water copies them.
        // The tufts and lights that follow get no reflection.
        drawWater(c, 330, hex(0x0a1430), 42);
        drawQuillwortTuft(c, 90, 470, 230, 26, hex(0x21452c), 43);
        drawQuillwortTuft(c, 560, 480, 190, 22, hex(0x21452c), 44);
        drawQuillwortTuft(c, 330, 486, 120, 14, hex(0x2a5436), 45);
        // The multiplication modulo 60 scatters the heights without a random generator: the lights
        // stand at y 380, 417, 394, 431, 408, 385 and 422.
        for (int i = 0; i < 7; ++i)
            c.glow(60.0f + float(i) * 83, 380.0f + float((i * 37) % 60), 7, hex(theme::GOLD), 0.7f);
        // The dark copy, 2 pixels right and 3 down, goes first so that it shows as a shadow behind
        // the amber one.
        display.drawCentred(c, "QUILLWORT", 320, 120, 64, hex(0x0a0f1e), 0.6f);
        display.drawCentred(c, "QUILLWORT", 318, 117, 64, hex(theme::AMBER));
        // The three escapes are an em dash in UTF-8. The space after \x94 also ends the escape: a
        // hex digit there would be read as part of it.
        italic.drawCentred(c, "issue four \xE2\x80\x94 the demo issue", 320, 160, 24, hex(theme::CREAM));
        sans.drawCentred(c, "a magazine made from nothing but its own code", 320, 196, 14, hex(0xb9c4dc));
        // Runs last so that the lettering darkens towards the edges along with the picture.
        vignette(c, 0.6f);
        writePng("DATA/panels/begcover.png", c);
    }
    {
        Canvas c(640, 480);
        c.verticalGradient(0, 320, hex(0x1a2550), hex(0xf0a45a));
        c.glow(320, 330, 260, hex(0xffc070), 0.55f);
        // The disc reaches from row 286 to 366, but drawWater replaces everything from row 320,
        // which leaves a sun cut by the horizon above its own reflection.
        c.disc(320, 326, 40, hex(0xffd898));
        drawWater(c, 320, hex(0x3a2a40), 51);
        drawQuillwortTuft(c, 70, 480, 260, 24, hex(0x1a1420), 52);
        drawQuillwortTuft(c, 590, 480, 240, 22, hex(0x1a1420), 53);
        display.drawCentred(c, "Thank you for reading", 320, 120, 40, hex(0x1a1430), 0.5f);
        display.drawCentred(c, "Thank you for reading", 318, 117, 40, hex(theme::CREAM));
        italic.drawCentred(c, "the pond wakes up; the magazine goes to sleep", 320, 156, 20, hex(0xfbe6c4));
        vignette(c, 0.5f);
        writeJpeg("DATA/panels/endcover.jpg", c, 90);
    }
    {
        Canvas c(640, 480, hex(0x06080f));
        c.glow(320, 220, 240, hex(0x1c2d52), 0.8f);
        drawQuillwortTuft(c, 320, 250, 110, 15, hex(theme::AMBER), 61);
        display.drawCentred(c, "Quillwort #4", 320, 310, 34, hex(theme::AMBER));
        italic.drawCentred(c, "see you by the water in the next issue", 320, 344, 20, hex(0xb9c4dc));
        sans.drawCentred(c, "pictures, fonts and tunes generated by the magazine's own code", 320, 440, 12,
                         hex(0x6a7694));
        writePng("DATA/panels/last_cover.png", c);
    }
}

Canvas makeCursorAndIcon() {
    Canvas cursor(24, 24);
    std::vector<Point> arrow = {{2, 2}, {2, 19}, {6.5f, 15}, {9.5f, 21.5f}, {12.5f, 20}, {9.5f, 14}, {15.5f, 14}};
    cursor.polygon(arrow, hex(0x0b1426));
    std::vector<Point> inner = {{3.6f, 5.5f}, {3.6f, 16}, {7, 12.8f}, {10.3f, 19.6f}, {11, 19.2f}, {7.8f, 12.4f},
                                {12.2f, 12.4f}};
    // Lies inside the dark arrow, which remains visible around it as an outline.
    cursor.polygon(inner, hex(theme::AMBER));
    cursor.line({4.5f, 7}, {4.5f, 12}, 1, 1, hex(theme::GOLD), 0.8f);
    // Threshold 0 keeps the faintest edge pixels. The outline colour sums to about 0.27, so a
    // pixel with one of its 16 samples covered holds about 0.017 and would be lost at the default
    // 0.02.
    writeKeyedPng("DATA/panels/cursor.png", cursor, inked(cursor, 0.0f));

    Canvas icon(32, 32, hex(theme::NAVY));
    icon.disc(16, 16, 15, hex(0x1c2d52));
    drawQuillwortTuft(icon, 16, 28, 22, 7, hex(theme::AMBER), 3);
    icon.ring(16, 16, 15, 1.5f, hex(theme::AMBER));
    writeBmp("DATA/panels/icon.bmp", icon);
    return icon;
}

// The icon must be square with a width that divides 32, as the 32 x 32 one does, because `at`
// checks no bounds and the factor is a whole-number division. The factors are then 1, 2, 4 and 8:
// at size 128, output columns 0 to 3 all read icon column 0.
void writeDesktopIcons(const Canvas& icon, const std::string& name) {
    for (int size : {32, 64, 128, 256}) {
        // Whole factors of the window icon, pixels kept square and sharp as the reader shows them.
        int factor = size / icon.width();
        Canvas big(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) big.at(x, y) = icon.at(x / factor, y / factor);
        std::string box = std::to_string(size) + "x" + std::to_string(size);
        writePng("icons/hicolor/" + box + "/apps/" + name + ".png", big);
    }
}

void makeSearchBox() {
    const int W = 520, H = 96;
    Canvas box(W, H);
    box.roundBox(2, 2, W - 4, H - 4, 12, hex(0x0e1a33));
    box.roundBoxOutline(2, 2, W - 4, H - 4, 12, 2, hex(theme::AMBER));
    box.roundBox(16, 40, W - 32, 24, 5, hex(0x050a14));
    box.roundBoxOutline(16, 40, W - 32, 24, 5, 1, hex(0x6b5226));
    Lettering bold(debianFont::SANS_BOLD), sans(debianFont::SANS);
    bold.draw(box, "Search the magazine", 18, 28, 15, hex(theme::GOLD));
    sans.draw(box, "type, then Enter   \xC2\xB7   a: author   t: title   k: keywords", 18, 82, 11, hex(0x9fb0d0));
    // Nothing is drawn outside the rounded corners, so they stay black and become transparent. The
    // dark input field is not black and stays opaque.
    writeKeyedPng("DATA/panels/search.png", box, inked(box, 0.0f));
}

void makePlasma() {
    // Sines and noise, then ranked so that every one of the 256 levels covers the same area and a
    // dissolve through the map moves at an even pace.
    std::vector<float> value(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float fx = float(x) / 640, fy = float(y) / 480;
            // The range of the sum does not matter, since the ranking below uses its order alone;
            // the weights shape the pattern and not the spread of levels.
            float v = std::sin(fx * 9.0f + std::sin(fy * 5.0f)) + std::sin(fy * 7.0f + fx * 3.0f) +
                      std::sin(std::hypot(fx - 0.4f, fy - 0.6f) * 14.0f) +
                      1.2f * valueNoise(fx * 12, fy * 9, 64, 99);
            value[size_t(y) * 640 + x] = v;
        }
    std::vector<uint32_t> order(value.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so pixels of equal value keep their row order and the map does not depend on the
    // library's sort.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return value[a] < value[b]; });
    std::vector<uint8_t> indices(value.size());
    // 307200 pixels over 256 levels give 1200 each: ranks 0 to 1199 become level 0, rank 1200
    // becomes 1 and the last rank, 307199, becomes 255.
    for (size_t rank = 0; rank < order.size(); ++rank) indices[order[rank]] = uint8_t(rank * 256 / order.size());
    std::vector<uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        float t = float(i) / 255;
        // Two ramps that meet at the middle blue: t * 2 runs from 0 to 1 over the lower half and t
        // * 2 - 1 over the upper. Entry 127 is almost fully blue, and entry 128 has just begun to
        // turn gold.
        Rgb c = t < 0.5f ? mix(hex(theme::NAVY), hex(0x3d5a9a), t * 2) : mix(hex(0x3d5a9a), hex(theme::GOLD), t * 2 - 1);
        palette[size_t(i)] = (uint32_t(c.r * 255) << 16) | (uint32_t(c.g * 255) << 8) | uint32_t(c.b * 255);
    }
    writeGif("DATA/panels/plasma.gif", 640, 480, indices, palette);
}

void makeIllustrations() {
    Lettering display(debianFont::SERIF_BOLD), sans(debianFont::SANS), italic(debianFont::BOOK_ITALIC);
    {  // the index's banner, a JPEG
        Canvas c(596, 112);
        c.verticalGradient(0, 70, hex(0x0a1230), hex(0x3a4a7a));
        starField(c, 40, 60, 71);
        c.glow(480, 44, 90, hex(theme::AMBER), 0.45f);
        c.disc(480, 44, 18, hex(0xffe2a0));
        drawWater(c, 70, hex(0x0c1634), 72);
        // The base at y 116 is below the 112-row picture, so the leaves rise from beyond its lower
        // edge; points outside the canvas are skipped.
        drawQuillwortTuft(c, 40, 116, 90, 14, hex(0x12281b), 73);
        drawQuillwortTuft(c, 560, 116, 70, 12, hex(0x12281b), 74);
        display.draw(c, "Quillwort", 96, 56, 40, hex(theme::AMBER));
        italic.draw(c, "issue four: welcome", 100, 84, 18, hex(theme::CREAM));
        writeJpeg("DATA/pix/banner.jpg", c, 90);
    }
    {  // a frond with a transparent surround
        Canvas c(180, 120);
        c.curve({10, 112}, {60, 90}, {120, 50}, {172, 10}, 3, 1, hex(0x5d8f4e));
        for (int i = 0; i < 11; ++i) {
            float t = 0.08f + float(i) * 0.08f;
            // Uses the control points of the stem drawn above, so the leaflets sit on it; change
            // both together. With 100 steps there are 101 points, and t from 0.08 to 0.88 stays
            // well inside them.
            std::vector<Point> spine = bezier({10, 112}, {60, 90}, {120, 50}, {172, 10}, 100);
            Point p = spine[size_t(t * 100)];
            // Leaflets shrink towards the tip, from about 32 pixels at the first to about 13 at
            // the last.
            float size = 34 * (1.0f - t * 0.7f);
            c.polygon(leafShape(p, {p.x - size * 0.3f, p.y - size}, size * 0.18f, 0.1f), hex(0x8cc084));
            c.polygon(leafShape(p, {p.x + size * 0.9f, p.y + size * 0.35f}, size * 0.16f, -0.1f), hex(0x6fa865));
        }
        writeKeyedPng("DATA/pix/frond.png", c, inked(c));
    }
    {  // a flower and its lit twin for a picture link
        for (int lit = 0; lit < 2; ++lit) {
            Canvas c(110, 110);
            // The glow goes under the petals, and its radius of 54 around (55, 55) just fits the
            // 110-pixel canvas, so it is not cut off at the sides.
            if (lit) c.glow(55, 55, 54, hex(theme::GOLD), 0.6f);
            drawFlower(c, 55, 55, 44, lit ? hex(0xffd27a) : hex(0xd9a2c8), lit ? hex(0xfff4d0) : hex(0xf2c14e),
                       lit ? 1.0f : 0.85f);
            writeKeyedPng(lit ? "DATA/pix/flower_lit.png" : "DATA/pix/flower.png", c, inked(c));
        }
    }
    {  // a pond at dusk, a JPEG
        Canvas c(276, 170);
        c.verticalGradient(0, 90, hex(0x2a2f6a), hex(0xf09a5a));
        c.glow(200, 88, 80, hex(0xffc070), 0.5f);
        drawWater(c, 90, hex(0x1c2448), 81);
        drawQuillwortTuft(c, 40, 172, 110, 16, hex(0x102016), 82);
        drawQuillwortTuft(c, 230, 172, 80, 12, hex(0x102016), 83);
        for (int i = 0; i < 3; ++i) c.glow(120.0f + float(i) * 30, 110.0f + float(i % 2) * 12, 6, hex(theme::GOLD), 0.6f);
        writeJpeg("DATA/pix/pond.jpg", c, 88);
    }
    {  // the full-screen plate
        Canvas c(640, 480);
        botanicalPlate(c);
        writeJpeg("DATA/pix/plate.jpg", c, 90);
    }
    {  // a smaller picture for the picture view: spores under the lens, a PNG
        Canvas c(360, 270, hex(0x0b1426));
        c.glow(180, 135, 170, hex(0x3d5a9a), 0.7f);
        Random random(31);
        for (int i = 0; i < 90; ++i) {
            float x = random.range(20, 340), y = random.range(20, 250), r = random.range(3, 11);
            // The position and radius ranges keep each disc within the canvas: x reaches at most
            // 351 of 360 and y 261 of 270.
            c.disc(x, y, r, mix(hex(0x8cc084), hex(theme::GOLD), random.uniform()), 0.85f);
            c.ring(x, y, r, 1, hex(0xf4ead2), 0.5f);
            c.disc(x - r * 0.3f, y - r * 0.3f, r * 0.25f, hex(0xffffff), 0.4f);
        }
        c.ring(180, 135, 128, 6, hex(0x050a14));
        sans.draw(c, "spores, 400 times", 12, 262, 12, hex(0xb9c4dc));
        writePng("DATA/pix/spores.png", c);
    }
    {  // a band of waves that joins at its ends, for a sideways scrolling picture
        const int W = 276, H = 36;
        Canvas c(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float phase = float(x) / W * 2 * PI_F;
                // The phase runs through one full turn over the width, and its factors 3, 7 and 11
                // are whole numbers, so each sine ends where it began and the band joins. A factor
                // such as 2.5 would leave a step at the seam. The crest stays between rows 6 and
                // 22, so H - crest below is never zero.
                float crest = 14 + 5 * std::sin(phase * 3) + 3 * std::sin(phase * 7 + 1);
                // Zero marks air; water falls from 1 at the crest towards 0.5 at the bottom. With
                // the crest at 14, row 25 gives 1 - 11 / 22 * 0.5 = 0.75.
                float v = float(y) > crest ? 1.0f - (float(y) - crest) / (H - crest) * 0.5f : 0.0f;
                c.at(x, y) = v > 0 ? mix(hex(0x1d4a7a), hex(0x5fa0d8), v * (0.8f + 0.2f * std::sin(phase * 11))) : Rgb{};
                // Overwrites the first row or two of water under the crest with a pale line of
                // foam.
                if (v > 0 && float(y) - crest < 1.5f) c.at(x, y) = hex(0xdfefff);
            }
        writeKeyedPng("DATA/pix/waves.png", c, inked(c));
    }
    {  // rising bubbles that join at top and bottom, for an upward scrolling picture
        const int W = 48, H = 120;
        Canvas c(W, H);
        Random random(17);
        for (int i = 0; i < 9; ++i) {
            float x = random.range(8, 40), y = random.range(0, H), r = random.range(2, 6);
            // Draws each bubble a full height above and below as well, so one cut by an edge
            // continues at the opposite one: a bubble at y 118 with radius 5 also appears at -2.
            // No sideways copies are needed, as x and r keep it between columns 2 and 46.
            for (int copy = -1; copy <= 1; ++copy) {
                c.ring(x, y + float(copy * H), r, 1.2f, hex(0xbfe6ff));
                c.disc(x - r * 0.35f, y + float(copy * H) - r * 0.35f, r * 0.3f, hex(0xffffff), 0.8f);
            }
        }
        writeKeyedPng("DATA/pix/bubbles.png", c, inked(c));
    }
    {  // an ornamental rule
        Canvas c(276, 14);
        c.line({8, 7}, {118, 7}, 1.2f, 1.2f, hex(theme::AMBER), 0.8f);
        c.line({158, 7}, {268, 7}, 1.2f, 1.2f, hex(theme::AMBER), 0.8f);
        c.polygon(leafShape({126, 7}, {138, 1}, 3, 0), hex(theme::AMBER));
        // The first leaf turned half round about the centre (138, 7): (126, 7) becomes (150, 7)
        // and (138, 1) becomes (138, 13).
        c.polygon(leafShape({150, 7}, {138, 13}, 3, 0), hex(theme::AMBER));
        c.disc(138, 7, 2.2f, hex(theme::GOLD));
        writeKeyedPng("DATA/pix/divider.png", c, inked(c));
    }
    {  // the main menu's tiles, plain and lit
        struct Tile {
            const char* name;
            const char* title;
            const char* line;
            uint32_t colour;
        };
        const Tile tiles[] = {
            {"start", "Start here", "welcome and contents", theme::AMBER},
            {"reading", "Reading", "pages, spreads, columns", 0x9fb8ff},
            {"links", "Links", "every kind of link", 0xf2c14e},
            {"type", "Type & colour", "faces, sizes, rules", 0xd9a2c8},
            {"pictures", "Pictures", "still, moving, full screen", theme::FERN},
            {"music", "Music", "four tunes to read by", 0x7fd6c8},
        };
        for (const Tile& t : tiles)
            for (int lit = 0; lit < 2; ++lit) {
                Canvas c(270, 62);
                Rgb accent = hex(t.colour);
                c.roundBox(1, 1, 268, 60, 10, lit ? mix(hex(0x1c2d52), accent, 0.25f) : hex(0x121d36));
                c.roundBoxOutline(1, 1, 268, 60, 10, lit ? 2.0f : 1.2f, accent, lit ? 1.0f : 0.6f);
                c.disc(34, 31, 20, scale(accent, lit ? 0.9f : 0.55f));
                // The fixed seed gives all the tiles the same tuft, so the leaves do not jump when
                // a tile changes from plain to lit.
                drawQuillwortTuft(c, 34, 46, 26, 7, lit ? hex(0x0b1426) : hex(0x16243f), 5);
                display.draw(c, t.title, 66, 29, 18, lit ? hex(0xffffff) : accent);
                sans.draw(c, t.line, 67, 49, 12, lit ? hex(theme::CREAM) : hex(0x9fb0d0));
                char name[64];
                // The longest name, for the lit "pictures" tile, takes 30 characters and the
                // closing zero, well within 64; snprintf would cut a longer one short.
                std::snprintf(name, sizeof name, "DATA/pix/menu_%s%s.png", t.name, lit ? "_lit" : "");
                writeKeyedPng(name, c, inked(c, 0.0f));
            }
    }
}

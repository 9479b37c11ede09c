// The three panels: backgrounds with their bands, button plates drawn into the background with
// their highlight pictures and hit masks, an animated button in two of them, a chain of frames,
// progress bars, scrollbars, clock plates and ALT boxes; and the panel files that tie them together.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "lettering.h"
#include "output.h"

namespace {
constexpr float PI_F = 3.14159265f;

// The numbers are written into the panel files by writeButtons, so changing one changes what the
// button does for whoever reads the file.
enum Action {
    EXIT = 1, HELP = 2, NEXT_TUNE = 3, PREV_TUNE = 4, LINE_UP = 5, LINE_DOWN = 6, PAGE_UP = 7, PAGE_DOWN = 8,
    TUNE_1 = 9, TUNE_2 = 10, TUNE_3 = 11, TUNE_4 = 12, SILENCE = 13, PLAYLIST = 14, MAIN_MENU = 15, INDEX = 16,
    BACK = 17,
};

// The box is in background pixels. A button's place in its list also matters, since writeButtons
// derives the mask index and the file names from it.
struct Button {
    Action action;
    int x, y, w, h;
    bool animated = false;
};

// The first three colours give the plain look and the hover colours are mixed in as the glow
// rises. The style constants are filled by position, so the field order must stay.
struct Style {
    Rgb plate, outline, icon, hoverTop, hoverBottom, hoverIcon;
};

// ---- icons, drawn in a w x h box at (x, y) ----

void triangle(Canvas& c, float cx, float cy, float size, float angle, Rgb colour) {
    // The three corners lie 120 degrees apart at distance `size` from the centre, the first in the
    // direction `angle`, so the triangle points that way.
    std::vector<Point> points;
    for (int i = 0; i < 3; ++i) {
        float a = angle + float(i) * 2 * PI_F / 3;
        points.push_back({cx + std::cos(a) * size, cy + std::sin(a) * size});
    }
    c.polygon(points, colour);
}

// Shapes are laid out for a box whose shorter side is 24 and scaled by s: a 26 x 24 button arrives
// here as 24 x 22 after its inset, so s is about 0.92. Only EXIT uses `turn`.
void drawIcon(Canvas& c, Action action, float x, float y, float w, float h, Rgb colour, float turn = 0) {
    float cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 24.0f;
    // Static, so the lettering is built on the first call and shared by the icons of all three
    // panels.
    static Lettering bold(debianFont::SANS_BOLD);
    auto label = [&](const char* text, int pixels) {
        // The y passed on lies 0.36 of the text size below the box centre, for example 5.4 pixels
        // for a size of 15.
        bold.drawCentred(c, text, cx, cy + float(pixels) * 0.36f, pixels, colour);
    };
    // Rows count downwards, so a negative angle points up.
    const float UP = -PI_F / 2, DOWN = PI_F / 2, LEFT = PI_F, RIGHT = 0;
    switch (action) {
        case BACK:
            c.curve({cx + 6 * s, cy + 6 * s}, {cx + 7 * s, cy - 5 * s}, {cx - 2 * s, cy - 5 * s}, {cx - 4 * s, cy - 4 * s},
                    2.2f * s, 2.2f * s, colour);
            triangle(c, cx - 5 * s, cy - 4 * s, 4 * s, LEFT + 0.2f, colour);
            break;
        case INDEX:
            for (int i = -1; i <= 1; ++i) {
                c.disc(cx - 6 * s, cy + float(i) * 5 * s, 1.4f * s, colour);
                c.line({cx - 3 * s, cy + float(i) * 5 * s}, {cx + 7 * s, cy + float(i) * 5 * s}, 2 * s, 2 * s, colour);
            }
            break;
        case MAIN_MENU:
            // i % 2 picks the column and i / 2 the row of the two by two grid.
            for (int i = 0; i < 4; ++i)
                c.roundBox(cx - 7 * s + float(i % 2) * 8 * s, cy - 7 * s + float(i / 2) * 8 * s, 6 * s, 6 * s, 1.2f * s,
                           colour);
            break;
        case HELP: label("?", int(17 * s)); break;
        case PAGE_UP:
            triangle(c, cx, cy - 3 * s, 5 * s, UP, colour);
            triangle(c, cx, cy + 4 * s, 5 * s, UP, colour);
            break;
        case LINE_UP: triangle(c, cx, cy + 1 * s, 6 * s, UP, colour); break;
        case LINE_DOWN: triangle(c, cx, cy - 1 * s, 6 * s, DOWN, colour); break;
        case PAGE_DOWN:
            triangle(c, cx, cy - 4 * s, 5 * s, DOWN, colour);
            triangle(c, cx, cy + 3 * s, 5 * s, DOWN, colour);
            break;
        case PREV_TUNE:
            triangle(c, cx - 2 * s, cy, 5 * s, LEFT, colour);
            triangle(c, cx + 5 * s, cy, 5 * s, LEFT, colour);
            break;
        case NEXT_TUNE:
            triangle(c, cx - 5 * s, cy, 5 * s, RIGHT, colour);
            triangle(c, cx + 2 * s, cy, 5 * s, RIGHT, colour);
            break;
        case TUNE_1: label("1", int(15 * s)); break;
        case TUNE_2: label("2", int(15 * s)); break;
        case TUNE_3: label("3", int(15 * s)); break;
        case TUNE_4: label("4", int(15 * s)); break;
        case SILENCE:
            c.polygon({{cx - 8 * s, cy - 3 * s}, {cx - 4 * s, cy - 3 * s}, {cx + 1 * s, cy - 7 * s},
                       {cx + 1 * s, cy + 7 * s}, {cx - 4 * s, cy + 3 * s}, {cx - 8 * s, cy + 3 * s}},
                      colour);
            c.line({cx + 4 * s, cy - 3 * s}, {cx + 9 * s, cy + 3 * s}, 1.8f * s, 1.8f * s, colour);
            c.line({cx + 9 * s, cy - 3 * s}, {cx + 4 * s, cy + 3 * s}, 1.8f * s, 1.8f * s, colour);
            break;
        case PLAYLIST:
            // The last line stops 4 units earlier than the others, which leaves room for the small
            // play triangle.
            for (int i = 0; i < 3; ++i)
                c.line({cx - 8 * s, cy - 5 * s + float(i) * 5 * s}, {cx + (i == 2 ? -1 : 3) * s, cy - 5 * s + float(i) * 5 * s},
                       1.8f * s, 1.8f * s, colour);
            triangle(c, cx + 5 * s, cy + 5 * s, 4 * s, RIGHT, colour);
            break;
        case EXIT: {
            // A power sign, turned a little by `turn` as the animation runs.
            for (int i = 0; i < 40; ++i) {
                // Forty short strokes make an arc that starts 0.6 radians past the top and stops
                // 0.6 before it, leaving a gap of 1.2 radians there.
                float a0 = -PI_F / 2 + 0.6f + turn + float(i) * (2 * PI_F - 1.2f) / 40;
                float a1 = a0 + (2 * PI_F - 1.2f) / 40;
                c.line({cx + std::cos(a0) * 6.5f * s, cy + std::sin(a0) * 6.5f * s},
                       {cx + std::cos(a1) * 6.5f * s, cy + std::sin(a1) * 6.5f * s}, 2 * s, 2 * s, colour);
            }
            // The bar runs through the middle of the gap. It adds the same `turn` as the arc, so
            // the two stay aligned while the sign rotates.
            float a = -PI_F / 2 + turn;
            c.line({cx, cy}, {cx + std::cos(a) * 9 * s, cy + std::sin(a) * 9 * s}, 2.2f * s, 2.2f * s, colour);
            break;
        }
    }
}

// The plain look is part of the background; `glow` 0 gives it, 1 the full highlight.
void drawButton(Canvas& c, const Button& b, const Style& style, float glow, float turn = 0) {
    // The plate is inset by one pixel on each side, so its outline stays inside the button's box.
    float x = float(b.x) + 1, y = float(b.y) + 1, w = float(b.w) - 2, h = float(b.h) - 2;
    if (glow <= 0) {
        c.roundBox(x, y, w, h, 5, style.plate);
        c.roundBoxOutline(x, y, w, h, 5, 1.2f, style.outline, 0.8f);
        drawIcon(c, b.action, x, y, w, h, style.icon, turn);
        return;
    }
    // The halo is painted first so that the plate covers its middle. It reaches past the box;
    // writeButtonPicture later cuts that part off.
    c.glow(x + w / 2, y + h / 2, std::max(w, h) * 0.9f, style.hoverTop, 0.35f * glow);
    Canvas plate(b.w, b.h);
    for (int py = 0; py < b.h; ++py)
        for (int px = 0; px < b.w; ++px) plate.at(px, py) = mix(style.hoverTop, style.hoverBottom, float(py) / b.h);
    // A white plate on an otherwise empty canvas serves as a stencil: its red channel tells how
    // much of each pixel the rounded shape covers.
    Canvas shape(b.w, b.h);
    shape.roundBox(1, 1, w, h, 5, {1, 1, 1});
    for (int py = 0; py < b.h; ++py)
        for (int px = 0; px < b.w; ++px)
            c.blend(b.x + px, b.y + py, plate.at(px, py), glow * shape.at(px, py).r);
    c.roundBoxOutline(x, y, w, h, 5, 1.2f, mix(style.outline, {1, 1, 1}, 0.5f), glow);
    drawIcon(c, b.action, x, y, w, h, mix(style.icon, style.hoverIcon, glow), turn);
}

// A picture of the button's box cut from the background with the highlight drawn over it, so that
// the keyed blit shows exactly the highlight. The box is grown by `margin` for the glow.
void writeButtonPicture(const std::string& name, const Canvas& background, const Button& b, const Style& style,
                        float glow, float turn) {
    // Cropping the whole area makes a working copy, so the highlight never gets into the
    // background that the other buttons are cut from.
    Canvas area = background.crop(0, 0, background.width(), background.height());
    drawButton(area, b, style, glow, turn);
    Canvas picture = area.crop(b.x, b.y, b.w, b.h);
    // The picture has exactly the size of the button's box, and the mask of ones means that no
    // pixel is turned into the transparent key.
    writeKeyedPng(name, picture, std::vector<uint8_t>(size_t(b.w) * b.h, 1));
}

// Collects the panel file in memory, one value per line. The lines carry no names, so the order of
// the calls is the format and must not be changed casually.
struct PanelFile {
    std::string text;
    void line(const std::string& s) { text += s + "\n"; }
    void number(int v) { text += std::to_string(v) + "\n"; }
};

// Writes the buttons (pictures, the mask and the panel file's button items), each button its own
// mask index in list order.
void writeButtons(PanelFile& file, const std::string& prefix, const Canvas& background,
                  const std::vector<Button>& buttons, const Style& style) {
    // One byte per background pixel, where 0 means no button. Boxes must lie inside 640 x 480, as
    // the loops below do not clip, and a later button overwrites an earlier one where they
    // overlap.
    std::vector<uint8_t> mask(640 * 480, 0);
    std::vector<uint32_t> palette(256, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) mask[size_t(y) * 640 + x] = uint8_t(i + 1);
        // The colours repeat after seven buttons, but the indices do not, and the index is what
        // the panel file refers to. Index 0 is kept for the empty area, so a list may hold at most
        // 255 buttons.
        palette[i + 1] = 0x202020u * uint32_t(i % 7 + 1) + 0x3000u;
    }
    palette[0] = 0;
    writeGif(prefix + "_mask.gif", 640, 480, mask, palette);
    file.number(1);
    file.line(prefix + "_mask.gif");
    file.number(int(buttons.size()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        char base[256];
        // Names count from 01 in list order: the 17th amber button becomes DATA/panels/amber_b17.
        // Reordering a list therefore renames its pictures.
        std::snprintf(base, sizeof base, "%s_b%02zu", prefix.c_str(), i + 1);
        if (b.animated) {
            std::string frames;
            const int FRAMES = 7;
            for (int f = 0; f < FRAMES; ++f) {
                char name[300];
                std::snprintf(name, sizeof name, "%s_f%i.png", base, f);
                // Dividing by FRAMES - 1 makes the run include both ends: frame 0 is the plain
                // look, frame 3 has half the glow and frame 6 the full highlight, turned by 120
                // degrees.
                float t = float(f) / float(FRAMES - 1);
                writeButtonPicture(name, background, b, style, t, t * 2 * PI_F / 3);
                frames += std::string(name) + "\n";
            }
            // The .ani file is just the list of frame names, one per line, and takes the place of
            // the picture name in the panel file.
            writeBytes(std::string(base) + ".ani", frames);
            file.line(std::string(base) + ".ani");
        } else {
            writeButtonPicture(std::string(base) + ".png", background, b, style, 1.0f, 0);
            file.line(std::string(base) + ".png");
        }
        // Each item is the picture or .ani name, x, y, mask index and action. Width and height are
        // not written; they follow from the picture.
        file.number(b.x);
        file.number(b.y);
        file.number(int(i + 1));
        file.number(b.action);
    }
}

// Draws the track and the knob as two pictures and appends their entry to the panel file. The
// track's height is not written as a number, it is only in the picture.
void writeScrollbar(PanelFile& file, const std::string& prefix, int x, int y, int height, Rgb groove, Rgb knob) {
    Canvas track(10, height, hex(0x000000));
    track.roundBox(0, 0, 10, float(height), 5, groove);
    track.roundBoxOutline(0.5f, 0.5f, 9, float(height) - 1, 4.5f, 1, mix(groove, {1, 1, 1}, 0.25f));
    track.line({5, 8}, {5, float(height) - 8}, 1, 1, scale(groove, 0.55f));
    writePng(prefix + "_track.png", track);
    Canvas k(10, 36, hex(0x000000));
    for (int py = 0; py < 36; ++py)
        for (int px = 0; px < 10; ++px)
            k.at(px, py) = mix(knob, scale(knob, 0.6f), float(px) / 10.0f);
    // The knob picture starts out in the groove's colour, so the corners outside its rounded shape
    // match the track under it instead of showing black.
    Canvas shaped(10, 36, scale(groove, 1.0f));
    Canvas cover(10, 36);
    cover.roundBox(0, 0, 10, 36, 5, {1, 1, 1});
    // The shaded knob is laid over the groove colour, weighted by the red channel of the white
    // cover shape.
    for (int py = 0; py < 36; ++py)
        for (int px = 0; px < 10; ++px) shaped.blend(px, py, k.at(px, py), cover.at(px, py).r);
    // Three grip lines, at y 14, 18 and 22, around the middle of the 36-pixel knob.
    for (int i = -1; i <= 1; ++i) shaped.line({3, 18.0f + float(i) * 4}, {7, 18.0f + float(i) * 4}, 1, 1, scale(knob, 0.4f));
    writePng(prefix + "_knob.png", shaped);
    file.number(1);
    file.number(x);
    file.number(y);
    file.line(prefix + "_track.png");
    file.line(prefix + "_knob.png");
}

// Makes a picture twice as wide as the visible bar, with the full state on the left and the empty
// state on the right. Amber's 60 x 8 bar becomes 120 x 8, with the empty half starting at x 60.
void revealedBar(const std::string& name, int visible, int height, Rgb full, Rgb empty) {
    Canvas bar(visible * 2, height, hex(0x000000));
    for (int half = 0; half < 2; ++half) {
        Canvas part(visible, height, scale(empty, 0.5f));
        part.roundBox(0, 0, float(visible), float(height), float(height) / 2, half == 0 ? full : empty);
        // The full half gets a pale gloss along its upper third, and the empty half a thin outline
        // in the full colour.
        if (half == 0) part.roundBox(2, 1, float(visible) - 4, float(height) / 3, float(height) / 6, {1, 1, 1}, 0.35f);
        else part.roundBoxOutline(0.5f, 0.5f, float(visible) - 1, float(height) - 1, float(height) / 2, 1, full, 0.6f);
        bar.paste(part, half * visible, 0);
    }
    writePng(name, bar);
}

// x and y are the clock position that also goes into the panel file, not the plate's corner: 568,
// 15 gives a plate from 562, 16 to 610, 38. Both uses must change together.
void clockPlate(Canvas& c, int x, int y, Rgb edge) {
    c.roundBox(float(x) - 6, float(y) + 1, 48, 22, 6, hex(0x050a14));
    c.roundBoxOutline(float(x) - 6, float(y) + 1, 48, 22, 6, 1.2f, edge, 0.7f);
}

void leafSprig(Canvas& c, float x, float y, float size, Rgb colour, float alpha) {
    c.curve({x, y}, {x + size * 0.3f, y - size * 0.4f}, {x + size * 0.7f, y - size * 0.5f}, {x + size, y - size * 0.9f},
            2, 1, colour, alpha);
    for (int i = 0; i < 4; ++i) {
        // Leaves sit at 0.2, 0.42, 0.64 and 0.86 of the width, on alternate sides. Their roots
        // follow a straight line close to the stem rather than points computed on the curve.
        float t = 0.2f + float(i) * 0.22f;
        float bx = x + size * t, by = y - size * (0.25f + t * 0.6f);
        float side = i % 2 ? 1.0f : -1.0f;
        c.polygon(leafShape({bx, by}, {bx + side * size * 0.25f, by - size * 0.22f}, size * 0.07f, 0.05f * side), colour,
                  alpha);
    }
}

// The article area: dark, calm, with faint ferns in the corners so that text stays readable.
void articleBackdrop(Canvas& c, int y0, int y1, Rgb top, Rgb bottom, Rgb fern, unsigned seed) {
    c.verticalGradient(y0, y1, top, bottom);
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 640; ++x) {
            float n = valueNoise(float(x) / 48.0f, float(y) / 48.0f, 64, seed);
            // Darkens towards the edges with the square of the distance from the centre. In a
            // corner of amber's area, 364 rows high, the squared distance is about 0.95, so v
            // falls to roughly 0.76.
            float v = 1.0f - 0.25f * std::pow(std::hypot((float(x) - 320) / 420, (float(y - y0) - float(y1 - y0) / 2) / 300), 2.0f);
            Rgb& p = c.at(x, y);
            p = scale(p, v * (0.93f + 0.1f * n));
        }
    // The tufts are rooted 6 pixels below the area, so the panels paint their bottom band after
    // this call to cover the overlap.
    drawQuillwortTuft(c, 600, float(y1) + 6, float(y1 - y0) * 0.55f, 14, fern, seed, 0.07f);
    drawQuillwortTuft(c, 40, float(y1) + 6, float(y1 - y0) * 0.35f, 9, fern, seed + 1, 0.05f);
}

// ---- the three panels ----

const Style AMBER_STYLE{hex(0x16243f), hex(theme::AMBER), hex(0xd9a24a), hex(theme::GOLD), hex(0xe0861c), hex(0x10203a)};
const Style MOSS_STYLE{hex(0x132a1f), hex(theme::FERN), hex(0x9fd08e), hex(0xd8f0a8), hex(0x5f9a3e), hex(0x0e2418)};
const Style NIGHT_STYLE{hex(0x10131f), hex(0x8a93c8), hex(0xb8c0ee), hex(0xe8ecff), hex(0x8a93c8), hex(0x10131f)};

// The background must be finished, plain buttons included, before it is saved and before
// writeButtons and the firefly frames cut pieces from it; otherwise those pieces would not match
// the saved picture.
void amberPanel() {
    Canvas bg(640, 480);
    // Top band: the title, a sprig, room for the fireflies and the clock.
    bg.verticalGradient(0, 60, hex(0x1d3160), hex(0x0d1830));
    for (int x = 0; x < 640; ++x) bg.at(x, 59) = hex(0x6b5226), bg.at(x, 58) = hex(theme::AMBER);
    leafSprig(bg, 14, 52, 44, hex(theme::FERN), 0.9f);
    Lettering display(debianFont::SERIF_BOLD), italic(debianFont::BOOK_ITALIC);
    display.draw(bg, "Quillwort", 58, 40, 30, hex(theme::AMBER));
    italic.draw(bg, "the demo issue", 232, 40, 16, hex(0xb9c4dc));
    clockPlate(bg, 568, 15, hex(theme::AMBER));
    articleBackdrop(bg, 60, 424, hex(theme::DEEP), hex(theme::NAVY), hex(theme::FERN), 5);
    // Bottom band: ALT strip, buttons and the progress groove.
    bg.verticalGradient(424, 480, hex(0x0e1a33), hex(0x1a2d57));
    for (int x = 0; x < 640; ++x) bg.at(x, 424) = hex(theme::AMBER), bg.at(x, 425) = hex(0x6b5226);
    bg.roundBox(14, 428, 612, 20, 4, hex(0x08101f));
    std::vector<Button> buttons;
    const Action row[] = {BACK, INDEX, MAIN_MENU, HELP, PAGE_UP, LINE_UP, LINE_DOWN, PAGE_DOWN,
                          PREV_TUNE, TUNE_1, TUNE_2, TUNE_3, TUNE_4, NEXT_TUNE, SILENCE, PLAYLIST};
    int x = 16;
    for (size_t i = 0; i < std::size(row); ++i) {
        buttons.push_back({row[i], x, 452, 26, 24});
        x += 28;
        // An extra 8 pixels after the 4th and 8th button separate the groups. The last button in
        // the row ends at 478, clear of the progress groove at 512.
        if (i == 3 || i == 7) x += 8;
    }
    // Larger than the rest and the only animated one here. Its right edge, 626, lines up with that
    // of the ALT strip.
    buttons.push_back({EXIT, 598, 450, 28, 28, true});
    for (const Button& b : buttons) drawButton(bg, b, AMBER_STYLE, 0);
    // The groove leaves 2 pixels on each side of the 60 x 8 bar, whose position is written below
    // as 514, 459.
    bg.roundBox(512, 457, 64, 12, 6, hex(0x08101f));
    writePng("DATA/panels/amber.png", bg);

    PanelFile file;
    file.line("DATA/panels/amber.png");
    // The first and last bounds of the article area, the same values as in the articleBackdrop
    // call above.
    file.number(60);
    file.number(424);
    file.number(22);
    revealedBar("DATA/panels/amber_bar.png", 60, 8, hex(theme::AMBER), hex(0x22355e));
    file.number(1);
    file.line("DATA/panels/amber_bar.png");
    file.number(514);
    file.number(459);
    file.number(0);
    file.number(1);  // ALT box, inside the strip with room for descenders
    file.number(18);
    file.number(429);
    file.number(604);
    file.number(19);
    writeButtons(file, "DATA/panels/amber", bg, buttons, AMBER_STYLE);

    // Fireflies drifting over the top band: a chain of frames cut from the band itself.
    const int FRAMES = 12, CX = 420, CY = 4, CW = 120, CH = 50;
    // The chain file opens with the frame count, a fixed 110 and the position of the frames,
    // followed by one frame name per line.
    std::string chain = std::to_string(FRAMES) + " 110 " + std::to_string(CX) + " " + std::to_string(CY) + "\n";
    for (int f = 0; f < FRAMES; ++f) {
        // Each frame starts from a fresh cut of the band, so no light from the frame before
        // remains in it.
        Canvas frame = bg.crop(CX, CY, CW, CH);
        // Dividing by FRAMES, not FRAMES - 1, lets the last frame lead into the first without a
        // repeat. This works because the sines below use t or 2t, which complete whole cycles.
        float t = float(f) / FRAMES * 2 * PI_F;
        for (int k = 0; k < 3; ++k) {
            // The centres stay within 16 to 104 across and 12 to 36 down, so a glow of radius 9
            // never touches the edge of the 120 x 50 frame.
            float px = 60 + 44 * std::sin(t + float(k) * 2.1f), py = 24 + 12 * std::sin(2 * t + float(k) * 1.3f);
            float pulse = 0.55f + 0.45f * std::sin(t * 2 + float(k));
            frame.glow(px, py, 9, hex(theme::GOLD), 0.8f * pulse);
            frame.disc(px, py, 1.6f, hex(0xfff4c0), pulse);
        }
        char name[64];
        std::snprintf(name, sizeof name, "DATA/panels/firefly_%02i.png", f);
        writeKeyedPng(name, frame, std::vector<uint8_t>(size_t(CW) * CH, 1));
        chain += std::string(name) + "\n";
    }
    writeBytes("DATA/panels/firefly.chn", chain);
    file.number(1);
    file.number(1);
    file.line("DATA/panels/firefly.chn");
    // The track keeps 8 pixels from both ends of the article area: 60 + 8 is 68, and 68 + 348 is
    // 416, which is 424 - 8.
    writeScrollbar(file, "DATA/panels/amber", 622, 68, 348, hex(0x0a1224), hex(theme::AMBER));
    file.number(1);
    file.number(568);
    file.number(15);
    writeBytes("DATA/panels/amber.pnl", file.text);
}

// Here the buttons sit in the top band, and the clock, the vine and the ALT strip share the bottom
// one. The values in the panel file follow the same order as amber's.
void mossPanel() {
    Canvas bg(640, 480);
    bg.verticalGradient(0, 40, hex(0x1f3b2a), hex(0x0f2117));
    for (int x = 0; x < 640; ++x) bg.at(x, 39) = hex(theme::FERN), bg.at(x, 38) = hex(0x36583a);
    Lettering display(debianFont::SERIF_BOLD), italic(debianFont::BOOK_ITALIC);
    leafSprig(bg, 10, 34, 28, hex(theme::FERN), 0.9f);
    display.draw(bg, "Quillwort", 42, 28, 22, hex(0xd8f0a8));
    italic.draw(bg, "moss edition", 170, 28, 15, hex(0x9fc79a));
    articleBackdrop(bg, 40, 452, hex(0x10261c), hex(0x08140f), hex(theme::FERN), 9);
    bg.verticalGradient(452, 480, hex(0x0f2117), hex(0x1f3b2a));
    for (int x = 0; x < 640; ++x) bg.at(x, 452) = hex(theme::FERN);
    clockPlate(bg, 14, 454, hex(theme::FERN));
    // The vine along which the progress leaf travels.
    bg.curve({78, 466}, {150, 458}, {230, 474}, {310, 466}, 2, 2, hex(0x5d8f4e));
    // Eight leaves 28 pixels apart, from x 88 to 284; odd ones point up to 458 and even ones down
    // to 474.
    for (int i = 0; i < 8; ++i) {
        float vx = 88 + float(i) * 28;
        bg.polygon(leafShape({vx, 466}, {vx + 6, float(i % 2 ? 458 : 474)}, 2.2f, 0), hex(0x3f6b3a));
    }
    bg.roundBox(324, 457, 302, 18, 4, hex(0x07120c));
    std::vector<Button> buttons;
    const Action row[] = {BACK, INDEX, MAIN_MENU, HELP, PAGE_UP, PAGE_DOWN, PREV_TUNE, NEXT_TUNE, EXIT};
    int x = 364;
    for (Action a : row) {
        // HELP is the animated button in this panel. Its icon ignores the turn, so its frames
        // differ only in the strength of the glow.
        buttons.push_back({a, x, 7, 26, 26, a == HELP});
        // The wider step after HELP and PAGE_DOWN separates the groups: the row starts at 364 and
        // EXIT lands at 600, ending at 626.
        x += a == HELP || a == PAGE_DOWN ? 34 : 28;
    }
    for (const Button& b : buttons) drawButton(bg, b, MOSS_STYLE, 0);
    writePng("DATA/panels/moss.png", bg);

    Canvas leaf(16, 14);
    leaf.polygon(leafShape({1, 12}, {15, 2}, 4, 0.1f), hex(0xc8f08a));
    leaf.line({1, 12}, {12, 4}, 0.8f, 0.6f, hex(0x3d6b2f));
    std::vector<uint8_t> opaque(16 * 14);
    // Both leaf colours have plenty of green, so that channel alone decides what is opaque. The
    // faintest edge pixels fall below the limit and become transparent.
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = leaf.at(int(i % 16), int(i / 16)).g > 0.05f;
    writeKeyedPng("DATA/panels/moss_leaf.png", leaf, opaque);

    PanelFile file;
    file.line("DATA/panels/moss.png");
    file.number(40);
    file.number(452);
    file.number(22);
    file.number(1);
    file.line("DATA/panels/moss_leaf.png");
    file.number(80);
    file.number(459);
    // A 1 and a further 220 follow the position here, where amber and night write a single 0.
    file.number(1);
    file.number(220);
    file.number(1);
    file.number(328);
    file.number(457);
    file.number(294);
    file.number(18);
    writeButtons(file, "DATA/panels/moss", bg, buttons, MOSS_STYLE);
    // A single 0 stands where amber writes 1, 1 and the name of its firefly chain.
    file.number(0);
    writeScrollbar(file, "DATA/panels/moss", 622, 48, 396, hex(0x07120c), hex(0x9fd08e));
    file.number(1);
    file.number(14);
    file.number(454);
    writeBytes("DATA/panels/moss.pnl", file.text);
}

// This panel has no top band, so the article area starts at row 0 and all the controls share the
// 40 rows at the bottom.
void nightPanel() {
    Canvas bg(640, 480);
    articleBackdrop(bg, 0, 440, hex(0x111527), hex(0x070913), hex(0x8a93c8), 13);
    // The fixed seed repeats the same stars on each run.
    Random random(3);
    for (int i = 0; i < 70; ++i) {
        float sx = random.range(0, 640), sy = random.range(0, 440);
        bg.glow(sx, sy, random.range(1.5f, 3.5f), hex(0xc8d0ff), random.range(0.08f, 0.25f));
    }
    // Painted after the stars, so glows that spill below row 440 are covered.
    bg.verticalGradient(440, 480, hex(0x151a33), hex(0x0a0c18));
    for (int x = 0; x < 640; ++x) bg.at(x, 440) = hex(0x8a93c8);
    bg.roundBox(12, 443, 616, 20, 4, hex(0x05060c));
    std::vector<Button> buttons;
    const Action row[] = {BACK, INDEX, MAIN_MENU, HELP, PAGE_UP, LINE_UP, LINE_DOWN, PAGE_DOWN,
                          PREV_TUNE, NEXT_TUNE, PLAYLIST, SILENCE, EXIT};
    int x = 14;
    for (Action a : row) {
        // The buttons start at 463, exactly where the ALT strip ends, and end at 479. At this
        // height the icon scale drops to 14 / 24, about 0.58.
        buttons.push_back({a, x, 463, 22, 16});
        x += 24;
        if (a == HELP || a == PAGE_DOWN || a == SILENCE) x += 10;
    }
    for (const Button& b : buttons) drawButton(bg, b, NIGHT_STYLE, 0);
    clockPlate(bg, 586, 458, hex(0x8a93c8));
    // Only the saved background is a JPEG. The button pictures are cut from the canvas in memory
    // and written as PNG.
    writeJpeg("DATA/panels/night.jpg", bg, 92);

    revealedBar("DATA/panels/night_bar.png", 110, 6, hex(0xb8c0ee), hex(0x1c2140));
    PanelFile file;
    file.line("DATA/panels/night.jpg");
    file.number(0);
    file.number(440);
    file.number(22);
    file.number(1);
    file.line("DATA/panels/night_bar.png");
    file.number(400);
    file.number(468);
    file.number(0);
    file.number(1);
    // The ALT box lies inside the strip drawn above, 4 pixels in from the sides and 1 from the top
    // and bottom.
    file.number(16);
    file.number(444);
    file.number(608);
    file.number(18);
    writeButtons(file, "DATA/panels/night", bg, buttons, NIGHT_STYLE);
    // The first 0 stands in the place of the animation entry and the second in that of the
    // scrollbar block, which begins with 1 in the other two panels.
    file.number(0);
    file.number(0);
    file.number(1);
    file.number(586);
    file.number(458);
    writeBytes("DATA/panels/night.pnl", file.text);
}
}  // namespace

// The panels share no state and could be made in any order, but the output root must be set
// beforehand, as their names are relative to it.
void makePanels() {
    amberPanel();
    mossPanel();
    nightPanel();
}

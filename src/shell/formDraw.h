// Drawing for the setup form and its file chooser: a 0x00RRGGBB picture in memory with the few
// shapes a dialog needs and text from the glyph sets built into the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FormGlyph {
    int code, width, height, left, top, advance;
    unsigned long offset;
};

struct FormFont {
    int ascent, lineHeight;
    const FormGlyph* glyphs;
    unsigned long count;
    const unsigned char* bits;
};

const FormFont& formTextFont();
const FormFont& logoTitleFont();
const FormFont& logoLineFont();

struct FormRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

namespace formColour {
constexpr uint32_t FACE = 0xd4d0c8, LIGHT = 0xffffff, SHADOW = 0x808080, DARK = 0x404040,
                   TEXT = 0x000000, FIELD = 0xffffff, SELECTION = 0x0a246a, GREYED = 0x808080;
}

class FormCanvas {
public:
    FormCanvas(int width, int height) : width(width), height(height), pixels(size_t(width) * height) {}

    void fill(const FormRect& r, uint32_t colour);
    void hline(int x, int y, int w, uint32_t colour);
    void vline(int x, int y, int h, uint32_t colour);
    // A dotted rectangle, the mark of the control that has the keyboard.
    void focusRect(const FormRect& r);
    // Raised (buttons) or sunken (fields) 3D frame, two pixels wide.
    void bevel(const FormRect& r, bool sunken);
    // The etched frame of a group box.
    void etched(const FormRect& r);
    void disc(int cx, int cy, int radius, uint32_t colour);
    // Text with its baseline at y, clipped to `clip`; returns the pen position after it.
    int text(const FormFont& font, int x, int y, const std::string& s, uint32_t colour, const FormRect& clip);
    int text(const FormFont& font, int x, int y, const std::string& s, uint32_t colour);
    // A w x h picture (0x00RRGGBB) stretched into r.
    void stretch(const uint32_t* src, int w, int h, const FormRect& r);
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }

    int width, height;
    std::vector<uint32_t> pixels;

private:
    void blend(int x, int y, uint32_t colour, int alpha);
};

int textWidth(const FormFont& font, const std::string& s);

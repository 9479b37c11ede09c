// Text for the artwork, the fixed font and the bitmap font, drawn with FreeType from the Debian
// font packages: grey-level glyph coverage, placed on a baseline.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Canvas;
struct Rgb;

// The Debian font files the magazine is made with.
namespace debianFont {
constexpr const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* SANS_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* SANS_MONO_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* BOOK = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
constexpr const char* BOOK_ITALIC = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";
constexpr const char* BOOK_BOLD_ITALIC = "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf";
constexpr const char* NARROW = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf";
}  // namespace debianFont

// One glyph's coverage: `width` x `height` grey levels 0..255, its top-left `left` pixels right of
// the pen and `top` pixels above the baseline.
struct GlyphImage {
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> grey;
};

class Lettering {
public:
    // Opens a face; a face that cannot be read ends the generator.
    explicit Lettering(const char* path);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // Hinted, at `pixels` pixels per em. `monochrome` renders without grey levels.
    GlyphImage glyph(uint32_t codePoint, int pixels, bool monochrome = false);
    // The glyph index of a Unicode code point (0 when the face lacks it).
    unsigned glyphIndex(uint32_t codePoint) const;
    int ascender(int pixels);

    // UTF-8 text; returns its advance width.
    int draw(Canvas& canvas, const std::string& text, float x, float baseline, int pixels, Rgb colour,
             float alpha = 1.0f);
    int measure(const std::string& text, int pixels);
    // Draws the text centred on x.
    void drawCentred(Canvas& canvas, const std::string& text, float x, float baseline, int pixels, Rgb colour,
                     float alpha = 1.0f);

private:
    void* library_;
    void* face_;
};

std::vector<uint32_t> decodeUtf8(const std::string& text);

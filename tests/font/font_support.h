// Helpers for the font tests: hand-made glyph sets, pictures to draw into, a test magazine folder
// with the Debian faces.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/GlyphSet.h"
#include "gfx/gfx.h"
#include "support/TestDir.h"

// A glyph set drawn by hand: rows are strings, top row first, '#' solid, '+' half-tone, '*' both,
// anything else empty. Every code starts with width 0 and advance 0.
class HandGlyphs {
public:
    explicit HandGlyphs(int stripHeight, int pitch = 64);
    ~HandGlyphs();
    HandGlyphs(const HandGlyphs&) = delete;
    HandGlyphs& operator=(const HandGlyphs&) = delete;
    // Rows shorter than stripHeight are aligned to the bottom of the strip.
    void add(int c, const std::vector<std::string>& rows, int advance, int bottom = 0);
    // Derives the set's ink rows from the glyphs added so far (true), or drops them (false).
    void useInkRows(bool on);
    GlyphSet set{};

private:
    int next_ = 0;
};

// A picture filled with one colour; freed on destruction.
struct Canvas {
    Canvas(int w, int h, uint32_t fill = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    uint32_t at(int x, int y) const { return pix.pixels[y * pix.width + x]; }
    int count(uint32_t value) const;  // pixels of that value
    // Rows (or columns) that hold a pixel different from `background`: first and last, -1 if none.
    void inkRows(uint32_t background, int& first, int& last) const;
    void inkColumns(uint32_t background, int& first, int& last) const;
    Pix pix;
};

// A temporary working folder laid out as a magazine: an empty data.rs (every DATA/ name is its bare
// file name here), and the test faces copied in.
// The message of a failed load, or "" when it succeeded.
inline std::string errorOf(Status status) { return status.ok() ? std::string() : status.error().message; }
template <class T>
std::string errorOf(Expected<T> outcome) {
    return errorOf(std::move(outcome).status());
}

class FontFolder : public InTempDir {
protected:
    void SetUp() override;
    // Copies a face of the Debian font packages here under its own file name.
    static void copyFace(const std::string& file);
    // Solid / half-tone bits set for code c.
    static int solidBits(const GlyphSet& set, int c);
    static int halfBits(const GlyphSet& set, int c);
    static std::vector<uint8_t> glyphBits(const GlyphSet& set, const uint8_t* strip, int c);
};

// A built set must carry ink rows, and text drawn with them (every code, several placements, with
// and without half-tone) must equal text drawn from the strips alone.
void expectInkRowsDrawLikeStrips(FontPool& pool, const GlyphSet& set);

// Writes an 8-bit RGB PNG of w x h pixels (0x00RRGGBB, rows top first).
void writePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels);

constexpr const char* SANS = "DATA/fonts/LiberationSans-Regular.ttf";
constexpr const char* SERIF = "DATA/fonts/DejaVuSerif.ttf";

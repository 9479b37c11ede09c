// Shared parts of the fuzz targets of the readers: the magazine folder in the current directory,
// inputs that carry several files, and the check that an input gives back every debug block it
// made. The loaders hand their errors back, so a target ends an input at the first error, and
// the owners of what the loader held release it on the way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "font/FontPool.h"

// The log goes nowhere, and an empty data.rs in the current folder makes every DATA/ name the
// bare file name there.
void fuzzStart();

// The debug blocks alive at the start of an input must be all that is alive at its end, whether
// the input ended on an error or not: otherwise the blocks still alive are listed on standard
// error and the run stops (abort), as the leak check does for ordinary memory.
class FuzzBlockCheck {
public:
    FuzzBlockCheck();
    ~FuzzBlockCheck();
    FuzzBlockCheck(const FuzzBlockCheck&) = delete;
    FuzzBlockCheck& operator=(const FuzzBlockCheck&) = delete;

private:
    int liveAtStart_;
};

// A glyph set of the font pool owned by a scope.
struct GlyphSetFree {
    void operator()(GlyphSet* set) const { FontPool::freeGlyphSet(set); }
};
using GlyphSetOwner = std::unique_ptr<GlyphSet, GlyphSetFree>;

// The separator between the files of one input.
constexpr const char* FUZZ_PART_SEPARATOR = "\n----\n";
// The input cut at the separators into `count` files: the last one keeps the rest, missing ones
// are empty.
std::vector<std::string> fuzzParts(const uint8_t* data, size_t size, size_t count);
// The input cut into as many files as there are names (as fuzzParts does) and written under those
// names in order; false at the first one that cannot be written.
bool fuzzWriteParts(const uint8_t* data, size_t size, std::initializer_list<const char*> names);

// Writes a file in the current folder; false when it cannot.
bool fuzzWriteFile(const char* name, const std::string& bytes);
// Copies a file (such as a face from the system's fonts) into the current folder as `to`; false
// when `from` cannot be read or `to` cannot be written.
bool fuzzCopyFile(const char* from, const char* to);
// A PNG of one colour (0x00RRGGBB), or of `pixels` when given (width x height, row after row).
bool fuzzWritePng(const char* name, int width, int height, uint32_t colour, const uint32_t* pixels = nullptr);

// Whether the GIF in these bytes declares an empty picture size. The decoder hands that size to the
// picture allocator, whose stop for it ends the process, so the targets skip such inputs.
bool fuzzGifDeclaresEmptyPicture(const uint8_t* data, size_t size);

// Writes fixed.fnt (every glyph the same pattern) and loads it into the program-wide fixed font,
// which the harness owns for the whole run; the error of FixedFont::load.
Status fuzzLoadFixedFont();

// The folder of the article targets: the log off, p.png (2 x 2 pixels, red and green in each row),
// the picture loader, the fixed font and a program-wide pool with one TrueType face, arial.ttf,
// that also serves as the fallback face. The pool lives to the end of the run (its face keeps its
// file locked as long). The first failure ends the set-up with its error.
Status fuzzStartArticleFolder();
// The folder of the bitmap-font targets: the log off, font.png (8 frames of 8 x 6 pixels, each its
// own pattern), wide.png (2048 x 2, white) and a program-wide pool that lives to the end of the run.
Status fuzzStartBitmapFontFolder();

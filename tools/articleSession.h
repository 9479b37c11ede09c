// What the subcommands that load and draw the reader's records share: the article options, a
// panel file loaded into an owner, and writing a picture. What an article needs (picture loader,
// file access, fixed font, font pool from the font list) each starts as the reader does, with a
// ReaderServices and its startFonts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/Error.h"
#include "gfx/gfx.h"

struct ArticleOptions {
    const char* name = nullptr;  // the article's DATA/ name
    const char* out = nullptr;   // render: the PNG to write
    int width = 640;
    int height = 400;
    int oneColumn = 0;
    int page = 0;
};

// Reads NAME [OUT] and the flags that are allowed; false on anything else.
bool parseArticleOptions(int argc, char** argv, bool withOut, bool withDrawFlags, ArticleOptions& options);

class Panel;

// loadPanelFile into `owner`, which then also holds a panel that an error left half-built; the
// error of loadPanelFile.
Status loadOwnedPanel(const char* name, std::unique_ptr<Panel>& owner);

// Writes the picture as an 8-bit RGB PNG file; "Cannot write [path] !" when it cannot be written
// (no half-written file is left).
Status writePngFile(const char* path, const Pix& pix);

// Articles append to the links history (history.tmp) when they are freed. A subcommand that opens
// articles without following a link keeps this for its length: a history it made, and left
// empty, is removed at the end.
class UntouchedHistory {
public:
    UntouchedHistory();
    ~UntouchedHistory();
    UntouchedHistory(const UntouchedHistory&) = delete;
    UntouchedHistory& operator=(const UntouchedHistory&) = delete;

private:
    bool hadHistory_;
};

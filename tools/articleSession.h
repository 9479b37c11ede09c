// What the layout and render subcommands share: their options, and starting what an article
// needs exactly as the reader does (picture loader, fixed font, font pool from the font list).
#pragma once
#include <cstdint>
#include <string>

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

void startArticleServices();
void stopArticleServices();

// Writes the picture as an 8-bit RGB PNG file; fatal when the file cannot be written.
void writePngFile(const char* path, const Pix& pix);

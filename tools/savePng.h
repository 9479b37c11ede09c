// Writes a Pix as an RGB PNG file, for the subcommands that let editors look at what the reader
// draws.
#pragma once
#include "gfx/gfx.h"

// Returns 1 when the file was written, 0 otherwise.
int savePng(const Pix& pix, const char* path);

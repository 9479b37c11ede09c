// PNG and JPEG pictures: the picture-loader layer over libpng and libjpeg-turbo, and loadPix,
// which turns a DATA/ name into a Pix.
#pragma once
#include <cstdint>

#include "gfx/gfx.h"

// Opened first thing at start-up and closed at the very end; loading works in between.
void kwPixLoaderInit();
void kwPixLoaderDeInit();
// Decodes the picture at path (told by its signature, not its name) into a block of
// width x height pixels, red in bits 16-23, green 8-15, blue 0-7 (top byte undefined).
// Returns non-zero on success; the block is then released with kwFreePicture, or handed to a
// Pix by adoptLoadedPicture (it is laid out as a Pix's block). The three options are reserved
// (the program passes 0).
int kwLoadPicture(const char* path, int* width, int* height, uint32_t** pixels, int opt1, int opt2, int opt3);
void kwFreePicture(uint32_t* pixels);

// Logs "PIX: name", locks name, decodes, unlocks and fills pix (which is overwritten, not
// freed). Fatal "Cannot load [name] !" when the picture does not decode.
void loadPix(const char* name, Pix* pix);
// loadPix after the lock: decodes the file at path; name decides the ".jpg" rule and appears
// in the fatal message.
void loadPixFromPath(const char* path, const char* name, Pix* pix);
// The steps after the decode: fatal "Cannot load [name] !" when ok is 0, "Internal error !" for
// an empty size; otherwise pix takes over the block (masked as above): freePix releases it.
void adoptLoadedPicture(const char* name, int ok, int width, int height, uint32_t* block, Pix* pix);

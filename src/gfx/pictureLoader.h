// The picture-loader layer over libpng and libjpeg-turbo: PNG and JPEG files decoded into blocks
// of pixels, told apart by their signature, not their name.
#pragma once
#include <cstdint>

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

// The picture loader open for the life of a scope: kwPixLoaderInit on construction,
// kwPixLoaderDeInit when it goes.
class PictureLoaderScope {
public:
    PictureLoaderScope() { kwPixLoaderInit(); }
    ~PictureLoaderScope() { kwPixLoaderDeInit(); }
    PictureLoaderScope(const PictureLoaderScope&) = delete;
    PictureLoaderScope& operator=(const PictureLoaderScope&) = delete;
};

#include "gfx/pixload.h"

#include <strings.h>

#include <cstring>

#include "base/debug.h"
#include "resfs/LockedPath.h"

namespace {

// ".jpg" as the last four characters, letter case ignored; a shorter name compares from its start.
bool hasJpgName(const char* name) {
    size_t len = std::strlen(name);
    const char* tail = len >= 4 ? name + len - 4 : name;
    return strncasecmp(tail, ".jpg", 4) == 0;
}

}  // namespace

// JPEG pictures get the lowest blue bit forced to 1 so that none of their pixels is the colour
// key; every picture loses the top byte. The loader's blocks have the layout and accounting of
// a picture's block (width x height x 4 + 32 bytes, first pixel aligned to 16), so the block
// becomes the picture's own: handing it over takes the place of copying it and releasing it.
Status adoptLoadedPicture(const char* name, int ok, int width, int height, uint32_t* block, Pix* pix) {
    if (!ok) return KW_ERROR("Cannot load [%s] !", name);
    if (width < 1 || height < 1) {
        kwFreePicture(block);
        return KW_ERROR("Internal error !");
    }
    pix->raw = block;
    pix->pixels = block;
    pix->width = width;
    pix->height = height;
    size_t count = size_t(width) * size_t(height);
    uint32_t* out = pix->pixels;
    if (hasJpgName(name)) {
        for (size_t i = 0; i < count; ++i) out[i] = (out[i] & 0xfffffe) | 1;
    } else {
        for (size_t i = 0; i < count; ++i) out[i] &= 0xffffff;
    }
    return {};
}

Status loadPixFromPath(const char* path, const char* name, Pix* pix) {
    int width = 0, height = 0;
    uint32_t* block = nullptr;
    int ok = kwLoadPicture(path, &width, &height, &block, 0, 0, 0);
    return adoptLoadedPicture(name, ok, width, height, block, pix);
}

Status loadPix(const char* name, Pix* pix) {
    KW_LOG("PIX: %s ", name);
    int width = 0, height = 0;
    uint32_t* block = nullptr;
    int ok = 0;
    {
        Expected<LockedPath> path = LockedPath::lock(name);
        if (!path.ok()) return path.takeError();
        ok = kwLoadPicture(path->path(), &width, &height, &block, 0, 0, 0);
    }  // unlocked before the result is looked at, as the error leaves nothing locked
    return adoptLoadedPicture(name, ok, width, height, block, pix);
}

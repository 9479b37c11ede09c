// loadPix: a DATA/ name through the file-access layer and the picture loader into a Pix.
#pragma once
#include <cstdint>

#include "base/Error.h"
#include "gfx/gfx.h"
#include "gfx/pictureLoader.h"

// Logs "PIX: name", locks name, decodes, unlocks and fills pix (which is overwritten, not
// freed). The error of the lock, or "Cannot load [name] !" when the picture does not decode;
// pix is then untouched and nothing stays locked or allocated.
Status loadPix(const char* name, Pix* pix);
// loadPix after the lock: decodes the file at path; name decides the ".jpg" rule and appears
// in the error.
Status loadPixFromPath(const char* path, const char* name, Pix* pix);
// The steps after the decode: "Cannot load [name] !" when ok is 0, "Internal error !" for an
// empty size (the block is then released); otherwise pix takes over the block (masked as
// above): freePix releases it.
Status adoptLoadedPicture(const char* name, int ok, int width, int height, uint32_t* block, Pix* pix);

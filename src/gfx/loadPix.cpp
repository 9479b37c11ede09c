// loadPix: a DATA/ name through the file-access layer into a Pix.
#include "gfx/pixload.h"
#include "resfs/ResourceFile.h"
#include "base/debug.h"

void loadPix(const char* name, Pix* pix) {
    KW_LOG("PIX: %s ", name);
    const char* path = orFatal(ResourceFile::lock(name));
    int width = 0, height = 0;
    uint32_t* block = nullptr;
    int ok = kwLoadPicture(path, &width, &height, &block, 0, 0, 0);
    // Released before the result is looked at: a failure below is fatal.
    ResourceFile::unlock(path);
    adoptLoadedPicture(name, ok, width, height, block, pix);
}


// The settings file DATA/configs/setup.cfg, reached through the file-access layer.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/debug.h"
#include "input/SetupSettings.h"
#include "resfs/LockedPath.h"
#include "resfs/ReplacingFile.h"

namespace {

constexpr int INT_FIELDS = 15;

// The integer fields in file order.
int* intFields(SetupSettings& s, int i) {
    int* fields[INT_FIELDS] = {&s.useSimd,        &s.useMmx,      &s.fullScreen, &s.mouseSleepDelay, &s.scrollFadeTime,
                               &s.doubleBuffered, &s.softCursor,  &s.msxQuality, &s.msxOn,           &s.startTune,
                               &s.hwSurfaces,     &s.directXBlit, &s.oneColumn,  &s.bitsPerPixel,    &s.player};
    return fields[i];
}

void encode(SetupSettings& s, unsigned char* out) {
    for (int i = 0; i < INT_FIELDS; ++i) {
        uint32_t v = uint32_t(*intFields(s, i));
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = uint8_t(v >> (8 * b));
    }
    std::memcpy(out + INT_FIELDS * 4, s.externalMsxFile, sizeof s.externalMsxFile);
}

void decode(const unsigned char* in, SetupSettings& s) {
    for (int i = 0; i < INT_FIELDS; ++i) {
        const unsigned char* b = in + i * 4;
        *intFields(s, i) = int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    std::memcpy(s.externalMsxFile, in + INT_FIELDS * 4, sizeof s.externalMsxFile);
    // A full field without a terminator would run past the name.
    s.externalMsxFile[sizeof s.externalMsxFile - 1] = 0;
}

bool isFlag(int v) { return v == 0 || v == 1; }
bool isTime(int v) { return v >= 1 && v <= 10000; }

bool valid(const SetupSettings& s) {
    for (int flag : {s.hwSurfaces, s.directXBlit, s.useSimd, s.useMmx, s.softCursor, s.oneColumn, s.fullScreen,
                     s.doubleBuffered, s.msxOn})
        if (!isFlag(flag)) return false;
    if (!isTime(s.mouseSleepDelay) || !isTime(s.scrollFadeTime)) return false;
    if (s.msxQuality < 1 || s.msxQuality > 3) return false;
    return s.bitsPerPixel == 32 || s.bitsPerPixel == 15 || s.bitsPerPixel == 16;
}

}  // namespace

Status readSetupFile() {
    Expected<LockedPath> path = LockedPath::lock(SETUP_FILE_NAME);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return {};
    // The bytes a short file lacks keep the current values.
    unsigned char record[SETUP_FILE_BYTES];
    encode(theSetup, record);
    size_t got = std::fread(record, 1, sizeof record, file.get());
    (void)got;
    // The file is closed and its path given back before the values are judged.
    file.close();
    path->release();
    SetupSettings read = theSetup;
    decode(record, read);
    if (!valid(read)) return KW_ERROR("\n SetupFile fucked !");
    if (read.player != 0) read.player = 1;
    theSetup = read;
    return {};
}

Status writeSetupFile() {
    Expected<LockedPath> path = LockedPath::lockForWriting(SETUP_FILE_NAME);
    if (!path.ok()) return path.takeError();
    // A write cut short keeps the previous settings instead of leaving a short file.
    if (ReplacingFile file = ReplacingFile::create(path->path())) {
        unsigned char record[SETUP_FILE_BYTES];
        encode(theSetup, record);
        std::fwrite(record, 1, sizeof record, file.get());
        file.commit();
    }
    return {};
}

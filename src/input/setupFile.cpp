// The settings file DATA/configs/setup.cfg, reached through the file-access layer.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "resfs/ResourceFile.h"
#include "input/SetupSettings.h"
#include "base/debug.h"

namespace {

constexpr int kIntFields = 15;

// The integer fields in file order.
int* intFields(SetupSettings& s, int i) {
    int* fields[kIntFields] = {&s.useSimd,      &s.useMmx,     &s.fullScreen,  &s.mouseSleepDelay,
                               &s.scrollFadeTime, &s.doubleBuffered, &s.softCursor, &s.msxQuality,
                               &s.msxOn,        &s.startTune,  &s.hwSurfaces,  &s.directXBlit,
                               &s.oneColumn,    &s.bitsPerPixel, &s.player};
    return fields[i];
}

void encode(SetupSettings& s, unsigned char* out) {
    for (int i = 0; i < kIntFields; ++i) {
        uint32_t v = uint32_t(*intFields(s, i));
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = uint8_t(v >> (8 * b));
    }
    std::memcpy(out + kIntFields * 4, s.externalMsxFile, sizeof s.externalMsxFile);
}

void decode(const unsigned char* in, SetupSettings& s) {
    for (int i = 0; i < kIntFields; ++i) {
        const unsigned char* b = in + i * 4;
        *intFields(s, i) = int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    std::memcpy(s.externalMsxFile, in + kIntFields * 4, sizeof s.externalMsxFile);
    // A full field without a terminator would run past the name.
    s.externalMsxFile[sizeof s.externalMsxFile - 1] = 0;
}

bool isFlag(int v) { return v == 0 || v == 1; }
bool isTime(int v) { return v >= 1 && v <= 10000; }

bool valid(const SetupSettings& s) {
    for (int flag : {s.hwSurfaces, s.directXBlit, s.useSimd, s.useMmx, s.softCursor, s.oneColumn,
                     s.fullScreen, s.doubleBuffered, s.msxOn})
        if (!isFlag(flag)) return false;
    if (!isTime(s.mouseSleepDelay) || !isTime(s.scrollFadeTime)) return false;
    if (s.msxQuality < 1 || s.msxQuality > 3) return false;
    return s.bitsPerPixel == 32 || s.bitsPerPixel == 15 || s.bitsPerPixel == 16;
}

}  // namespace

void readSetupFile() {
    const char* path = orFatal(ResourceFile::lock(SETUP_FILE_NAME));
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        ResourceFile::unlock(path);
        return;
    }
    // The bytes a short file lacks keep the current values.
    unsigned char record[SETUP_FILE_BYTES];
    encode(theSetup, record);
    size_t got = std::fread(record, 1, sizeof record, f);
    (void)got;
    std::fclose(f);
    ResourceFile::unlock(path);
    SetupSettings read = theSetup;
    decode(record, read);
    if (!valid(read)) KW_FATAL("\n SetupFile fucked !");
    if (read.player != 0) read.player = 1;
    theSetup = read;
}

void writeSetupFile() {
    const char* path = orFatal(ResourceFile::lock(SETUP_FILE_NAME));
    if (FILE* f = std::fopen(path, "wb")) {
        unsigned char record[SETUP_FILE_BYTES];
        encode(theSetup, record);
        std::fwrite(record, 1, sizeof record, f);
        std::fclose(f);
    }
    ResourceFile::unlock(path);
}

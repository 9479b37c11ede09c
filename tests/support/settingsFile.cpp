/*
 * Writes the settings as raw memory, fifteen 4-byte integers and then 1024 zero bytes, 1084 bytes
 * in all.
 */
#include "support/settingsFile.h"

#include <cstdint>
#include <string>

#include "support/TestDir.h"

void writeSettings(int bitsPerPixel, int player, int fullScreen) {
    int32_t fields[15] = {1, 1, fullScreen, 2000, 2000, 1, 0, 1, 1, 0, 1, 0, 0, bitsPerPixel, player};
    std::string bytes(reinterpret_cast<const char*>(fields), sizeof fields);
    writeFile("setup.cfg", bytes + std::string(1024, '\0'));
}

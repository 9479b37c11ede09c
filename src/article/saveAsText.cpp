// The text export: an article's source file with its markup tags removed.
#include <cstdio>
#include <cstring>

#include "article/Article.h"
#include "resfs/ResourceFile.h"

namespace {

constexpr int EXPORT_LINE_BUFFER = 4096;  // lines of up to 4095 characters, line ends kept

// A tag runs from "<#" to the first "#>" (the "#" of "<#" counts, so "<#>" is a whole tag). A tag
// left open at the end of its line drops the rest of the line, line end included.
void writeWithoutTags(const char* line, FILE* out) {
    const char* p = line;
    while (*p) {
        if (p[0] == '<' && p[1] == '#') {
            const char* close = p + 1;
            while (*close && !(close[0] == '#' && close[1] == '>')) ++close;
            if (!*close) return;
            p = close + 2;
            continue;
        }
        std::fputc(*p++, out);
    }
}

// The first name that cannot be opened for reading; the counter moves past every name tried.
const char* lockFreeExportName(int& exportCounter) {
    char name[64];
    for (;;) {
        std::snprintf(name, sizeof name, "DATA/saved/fil_%i.txt", exportCounter);
        ++exportCounter;
        const char* path = ResourceFile::lock(name);
        FILE* existing = std::fopen(path, "rb");
        if (!existing) return path;
        std::fclose(existing);
        ResourceFile::unlock(path);
    }
}

}  // namespace

void Article::saveAsText(int& exportCounter) const {
    const char* sourcePath = ResourceFile::lock(fileName);
    FILE* source = std::fopen(sourcePath, "rb");
    if (!source) {
        ResourceFile::unlock(sourcePath);
        return;
    }
    const char* outPath = lockFreeExportName(exportCounter);
    FILE* out = std::fopen(outPath, "wb");
    if (!out) {
        std::fclose(source);
        ResourceFile::unlock(sourcePath);
        ResourceFile::unlock(outPath);
        return;
    }
    char line[EXPORT_LINE_BUFFER];
    while (std::fgets(line, sizeof line, source)) writeWithoutTags(line, out);
    std::fclose(source);
    std::fclose(out);
    ResourceFile::unlock(sourcePath);
    ResourceFile::unlock(outPath);
}

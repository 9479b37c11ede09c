// The text export: an article's source file with its markup tags removed.
#include <cstdio>
#include <cstring>

#include "article/Article.h"
#include "resfs/LockedPath.h"
#include "resfs/ReplacingFile.h"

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

// The first name that cannot be opened for reading, or the error of locking a name; the counter
// moves past every name tried.
Expected<LockedPath> lockFreeExportName(int& exportCounter) {
    char name[64];
    for (;;) {
        std::snprintf(name, sizeof name, "DATA/saved/fil_%i.txt", exportCounter);
        ++exportCounter;
        Expected<LockedPath> path = LockedPath::lock(name);
        if (!path.ok()) return path;
        FileHandle existing = FileHandle::open(path->path(), "rb");
        if (existing) continue;
        // A free name is written where the reader writes, which may not be where it was looked for.
        path->release();
        return LockedPath::lockForWriting(name);
    }
}

}  // namespace

Status Article::saveAsText(int& exportCounter) const {
    Expected<LockedPath> sourcePath = LockedPath::lock(fileName);
    if (!sourcePath.ok()) return sourcePath.takeError();
    FileHandle source = FileHandle::open(sourcePath->path(), "rb");
    if (!source) return {};
    Expected<LockedPath> outPath = lockFreeExportName(exportCounter);
    if (!outPath.ok()) return outPath.takeError();
    // An export cut short leaves no file, so the name stays free for the next one.
    if (ReplacingFile out = ReplacingFile::create(outPath->path())) {
        char line[EXPORT_LINE_BUFFER];
        while (std::fgets(line, sizeof line, source.get())) writeWithoutTags(line, out.get());
        out.commit();
    }
    // The paths go back in the order they were taken, so that warnings about removing them are
    // logged in that order too.
    source.reset();
    sourcePath->release();
    return {};
}

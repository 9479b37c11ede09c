// The browser's document opener: an EXE: link's document, taken from the magazine as the reader
// takes every file (or, when it lies beside the archive, fetched from the magazine's folder on
// its server), is copied out of the file-access layer (whose temporary copy goes at unlock) and
// handed to the page, which decides how a browser may show it.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "shell/shellOpen.h"
#include "shell/web/webPage.h"

namespace {

constexpr const char* DOCUMENT_FOLDER = "/tmp/documents";

// The name the page offers: the last part of the link's text.
const char* documentName(const char* text) {
    const char* name = text;
    for (const char* p = text; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

bool copyFile(const char* from, const char* to) {
    FileHandle in = FileHandle::open(from, "rb");
    if (!in) return false;
    FileHandle out(std::fopen(to, "wb"));
    if (!out) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        if (std::fwrite(buffer, 1, n, out.get()) != n) return false;
    return !std::ferror(in.get()) && out.close();
}

}  // namespace

void shellOpen(const char* text) {
    KW_LOG("Execute: [%s]", text);
    startDocumentOpener(text);
}

void startDocumentOpener(const char* text) {
    const char* name = documentName(text);
    // A name of nothing or of a folder leads nowhere; the desktop's opener would fail on it too.
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    Expected<LockedPath> source = LockedPath::lock(text);
    if (!source.ok()) {
        KW_LOG("Cannot open document [%s]", text);
        return;
    }
    mkdir(DOCUMENT_FOLDER, 0700);
    char target[4200];
    std::snprintf(target, sizeof target, "%s/%s", DOCUMENT_FOLDER, name);
    if (!copyFile(source->path(), target) && !pageFetchBeside(text, target)) {
        std::remove(target);
        KW_LOG("Cannot open document [%s]", text);
        return;
    }
    pageOpenDocument(name, target);
}

// The browser starts no processes: there is never a handler to reap.
void reapDocumentOpeners() {}
int documentOpenersRunning() { return 0; }

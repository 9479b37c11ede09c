/*
 * Reads the arguments of the article subcommands, loads panels into an owner, writes pictures and
 * cleans up the links history. Failures go back to the caller as false or a Status.
 * UntouchedHistory works by scope: it must be constructed before articles are freed and destroyed
 * after them.
 */
#include "articleSession.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ToolCommand.h"
#include "gfx/pngEncode.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"
#include "resfs/LockedPath.h"

namespace {
// The largest size and page number taken: a picture of that size still fits in memory.
constexpr int MAX_NUMBER = 16384;
constexpr const char* HISTORY_FILE = "history.tmp";
}  // namespace

bool parseArticleOptions(int argc, char** argv, bool withOut, bool withDrawFlags, ArticleOptions& options) {
    int positional = 0;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--one-column") == 0) {
            options.oneColumn = 1;
        } else if (std::strcmp(a, "--height") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 1, MAX_NUMBER, options.height)) return false;
        } else if (withDrawFlags && std::strcmp(a, "--width") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 1, MAX_NUMBER, options.width)) return false;
        } else if (withDrawFlags && std::strcmp(a, "--page") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 0, MAX_NUMBER, options.page)) return false;
        } else if (a[0] == '-' && a[1] == '-') {
            // Also catches --width and --page when the subcommand does not draw.
            return false;
        } else if (positional == 0) {
            options.name = a;
            positional++;
        } else if (positional == 1 && withOut) {
            options.out = a;
            positional++;
        } else {
            return false;
        }
    }
    // Too few names fail here, too many in the loop above.
    return positional == (withOut ? 2 : 1);
}

Status loadOwnedPanel(const char* name, std::unique_ptr<Panel>& owner) {
    Panel* slot = nullptr;
    Status status = loadPanelFile(name, slot);
    // The owner takes the panel before the status is returned, so a failed load does not leak it.
    owner.reset(slot);
    return status;
}

Status writePngFile(const char* path, const Pix& pix) {
    if (!savePng(path, pix)) return KW_ERROR("Cannot write [%s] !", path);
    return {};
}

// Records whether the file was there beforehand, since the destructor may remove only one that
// appeared later.
UntouchedHistory::UntouchedHistory() : hadHistory_(access(HISTORY_FILE, F_OK) == 0) {}

UntouchedHistory::~UntouchedHistory() {
    FileHandle history(hadHistory_ ? nullptr : std::fopen(HISTORY_FILE, "rb"));
    if (!history) return;
    // A single byte is enough to keep the file.
    const bool empty = std::fgetc(history.get()) == EOF;
    history.close();
    if (empty) std::remove(HISTORY_FILE);
}

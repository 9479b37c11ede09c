// Link targets with their ids, the table of link rectangles in reading order, the keyboard
// selection, and the links history "history.tmp" that remembers every followed target across runs.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "article/Article.h"
#include "article/wrapInt.h"
#include "base/debug.h"
#include "font/GlyphSet.h"
#include "resfs/LockedPath.h"
#include "resfs/ReplacingFile.h"
#include "resfs/writeFolder.h"

namespace {
constexpr const char* HISTORY_FILE = "history.tmp";
}

// A known target gives back its old id. A new one goes into links, linkIds and linksById together,
// because linkWithId uses the id as an index into linksById.
int Article::registerLink(const char* target) {
    auto found = linkIds.find(target);
    if (found != linkIds.end()) return found->second;
    // Ids are never removed, so the smallest free one is the count of targets so far.
    int id = static_cast<int>(linksById.size());
    // used and fromHistory are not set below: a new link counts as unfollowed because KW_MALLOC
    // hands out zero-filled memory.
    auto* link = static_cast<LinkTarget*>(KW_MALLOC(sizeof(LinkTarget)));
    size_t length = std::strlen(target);
    link->target = static_cast<char*>(KW_MALLOC(static_cast<int>(length + 1)));
    std::memcpy(link->target, target, length + 1);
    link->id = id;
    link->next = links;
    links = link;
    linkIds.emplace(link->target, id);
    linksById.push_back(link);
    return id;
}

LinkTarget* Article::linkWithId(int id) const {
    return id >= 0 && id < static_cast<int>(linksById.size()) ? linksById[id] : nullptr;
}

void Article::resolveLineLinks(TextLine* line) {
    for (TextRun* r = line->runs; r; r = r->next)
        if (r->isLink) r->link = linkWithId(r->linkId);
}

// The box is stored before the limit is tested, so false does not mean it was left out: the 8191st
// box lands at index 8190 and makes linkCount 8191, which is no longer below 8192 - 1.
bool Article::addLinkBox(int id, int x, int y, int width, int height) {
    linksTable[linkCount++] = {id, x, y, width, height};
    return linkCount < LINKS_TABLE_SIZE - 1;
}

// The boxes of a line's link runs, in run order.
void Article::collectLineLinkBoxes(const TextLine* line) {
    if (!line->hasLink) return;
    for (const TextRun* r = line->runs; r; r = r->next) {
        if (!r->isLink) continue;
        int h = r->font ? r->font->pointHeight : 12;
        // A run's y is its bottom edge, so the box starts one font height above it: y 100 with
        // pointHeight 16 gives a top of 84.
        textLinkBoxes.push_back({r->linkId, r->x, subWrap(r->y, h), r->width, h});
    }
}

Status Article::buildLinksTable() {
    // finishLine may already have gathered boxes here as the lines were closed; without the clear
    // those links would be entered twice.
    textLinkBoxes.clear();
    for (TextLine* line = lines; line; line = line->next) collectLineLinkBoxes(line);
    return finishLinksTable();
}

Status Article::finishLinksTable() {
    linkCount = 0;
    for (const LinkBox& box : textLinkBoxes)
        if (!addLinkBox(box.linkId, box.x, box.y, box.width, box.height)) return KW_ERROR("LinksTable overload !");
    for (PicturePlacement* p = placements; p; p = p->next)
        if (p->isLink && !addLinkBox(p->linkId, p->x, p->y, p->basePix->width, p->basePix->height))
            return KW_ERROR("LinksTable overload !");
    // Boxes with the same corner keep the order they were added in, text before pictures. The
    // searches for the first and last visible link rely on this sorting.
    std::stable_sort(linksTable, linksTable + linkCount,
                     [](const LinkBox& a, const LinkBox& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return {};
}

void Article::loadHistory() {
    KW_LOG("Loading links history!");
    if (!links) return;
    FileHandle file = FileHandle::open(readPath(HISTORY_FILE).c_str(), "rb");
    if (!file) return;
    char line[4096];
    while (std::fgets(line, sizeof line, file.get())) {
        size_t length = std::strlen(line);
        // fgets keeps the line feed, which would make the comparison with a stored target fail.
        if (length > 1) line[length - 1] = 0;
        for (LinkTarget* l = links; l; l = l->next)
            if (std::strcmp(l->target, line) == 0) {
                l->used = 1;
                // saveHistory skips links with this mark, since the old text it copies already
                // lists them.
                l->fromHistory = 1;
                break;
            }
    }
    file.close();
    KW_LOG("Done!");
}

void Article::saveHistory() {
    KW_LOG("Saving links history!");
    if (!links) return;
    // The history grows at its end; it is written whole under a new name so that a write cut
    // short keeps the lines it had.
    std::string kept;
    FileHandle previous = FileHandle::open(readPath(HISTORY_FILE).c_str(), "rb");
    // A history that exists but cannot be read is left alone rather than replaced by a part of it.
    if (!previous && errno != ENOENT) return;
    if (previous) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, previous.get())) > 0;) kept.append(chunk, got);
        // A read that fails halfway ends the save before the new file is created, so the old
        // history stays.
        if (std::ferror(previous.get())) return;
        previous.close();
    }
    ReplacingFile file = ReplacingFile::create(writePath(HISTORY_FILE));
    if (!file) return;
    std::fwrite(kept.data(), 1, kept.size(), file.get());
    for (LinkTarget* l = links; l; l = l->next)
        if (l->used && !l->fromHistory) std::fprintf(file.get(), "%s\n", l->target);
    file.commit();
    KW_LOG("Done!");
}

void Article::registerUsedLink(const char* target) {
    if (!target || !target[0]) return;
    KW_LOG("Registering as used: [%s]", target);
    // Targets are unique in the list, so the first match ends the search; one the article does not
    // have is ignored. fromHistory is left alone, which lets saveHistory append a newly followed
    // target.
    for (LinkTarget* l = links; l; l = l->next)
        if (std::strcmp(l->target, target) == 0) {
            l->used = 1;
            KW_LOG("Done!");
            return;
        }
}

namespace {
// A box cut by either window edge does not count. With y 500, height 20 and shift -400 the top is
// 100, and 100 + 20 still fits a window height of 120. The 64-bit sum cannot overflow.
bool wholeIn(const LinkBox& box, int64_t shift, int height) {
    int64_t top = box.y + shift;
    return top >= 0 && top + box.height <= height;
}
}  // namespace

int Article::firstVisibleLink() const {
    if (linkCount == 0) return -1;
    int h = window.height;
    for (int i = 0; i < linkCount; i++)
        if (wholeIn(linksTable[i], -static_cast<int64_t>(leftTop), h)) return i;
    if (twoPage)
        for (int i = 0; i < linkCount; i++)
            if (wholeIn(linksTable[i], rightOffset, h)) return i;
    return -1;
}

// Mirrors firstVisibleLink: the right page is searched first and each search runs from the table's
// end. An empty table skips the loops and gives -1.
int Article::lastVisibleLink() const {
    int h = window.height;
    if (twoPage)
        for (int i = linkCount - 1; i >= 0; i--)
            if (wholeIn(linksTable[i], rightOffset, h)) return i;
    for (int i = linkCount - 1; i >= 0; i--)
        if (wholeIn(linksTable[i], -static_cast<int64_t>(leftTop), h)) return i;
    return -1;
}

// An index out of range leaves the current selection untouched.
void Article::selectLink(int index) {
    if (index < 0 || index >= linkCount) return;
    clearHover();
    if (LinkTarget* l = linkWithId(linksTable[index].linkId)) {
        hoverLinkId = l->id;
        hoverTarget = l->target;
    }
}

int Article::linkIdAt(int index) const {
    if (index < 0 || index >= linkCount) return -1;
    return linksTable[index].linkId;
}

#include "export/exportStyles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "article/Article.h"
#include "checkGuard.h"
#include "export/exportPictures.h"
#include "font/FontPool.h"
#include "font/GlyphSet.h"
#include "font/TtfFont.h"
#include "gfx/pixload.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"

namespace {

constexpr const char* PANEL_LIST = "DATA/configs/panels.txt";
constexpr const char* FIXED_FAMILY = "monospace";  // the reader's fixed font: eight pixels a letter
constexpr const char* BITMAP_FAMILY = "fantasy";   // bitmap fonts are drawn letters, for display
constexpr const char* FACE_FALLBACK = "sans-serif";

// The first `count` lines of a file as the reader reads a list, each cut at its first line end.
std::vector<std::string> firstLines(const std::string& bytes, size_t count) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size() && lines.size() < count;) {
        size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string line = bytes.substr(at, end - at);
        lines.push_back(line.substr(0, line.find_first_of("\r\t")));
        at = end + 1;
    }
    return lines;
}

// The mean colour of the first panel's article area (its background cut into its bands, as the
// panel's first three items give them), black when there is none.
uint32_t areaBackground() {
    std::string list, panelFile;
    if (!readDataFile(PANEL_LIST, list)) return 0;
    const std::vector<std::string> first = firstLines(list, 1);
    if (first.empty() || !readDataFile(first[0], panelFile)) return 0;
    const std::vector<std::string> items = firstLines(panelFile, 3);
    int top = 0, bottom = 0;
    if (items.size() < 3 || std::sscanf(items[1].c_str(), "%i", &top) != 1 ||
        std::sscanf(items[2].c_str(), "%i", &bottom) != 1)
        return 0;
    // The background's rows as the panel would cut them, without making the panel's bands.
    PixHolder background;
    if (!loadPix(items[0].c_str(), &background.pix).ok() || !background.pix.pixels) return 0;
    const std::optional<PanelRows> rows = panelArticleRows(background.pix.height, top, bottom);
    if (!rows) return 0;
    const uint32_t* area = background.pix.pixels + size_t(rows->first) * size_t(background.pix.width);
    const size_t n = size_t(rows->end - rows->first) * size_t(background.pix.width);
    uint64_t sum[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        sum[0] += (area[i] >> 16) & 0xFF;
        sum[1] += (area[i] >> 8) & 0xFF;
        sum[2] += area[i] & 0xFF;
    }
    if (n == 0) return 0;
    return uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
}

// The face's file: the copy the font pool holds open when the face is one of its own (the archive
// need not be read again), else the DATA/ name as the reader would get it.
bool readFaceFile(const std::string& name, std::string& bytes) {
    if (fontPool)
        for (const std::unique_ptr<TtfFont>& font : fontPool->fonts)
            if (fnamecmp(font->name, name.c_str()) == 0 && readWholeFile(font->path.path(), bytes)) return true;
    return readDataFile(name, bytes);
}

}  // namespace

std::string BookStyles::familyOf(const Article& article, const GlyphSet* font, ExportReport& report) {
    if (!font) return FIXED_FAMILY;
    if (font->isBitmap) return BITMAP_FAMILY;
    const char* faceName = nullptr;
    for (const FontCacheEntry* e = article.fonts; e && !faceName; e = e->next)
        if (e->font == font) faceName = e->faceName;
    if (!faceName) return FACE_FALLBACK;
    // The part of a face name after ":MSK:" picks glyphs, not the file.
    std::string name(faceName);
    name = name.substr(0, name.find(":MSK:"));
    auto known = faces_.find(name);
    if (known == faces_.end()) {
        const std::string file = bookFileName(name);
        known = faces_.emplace(name, Face{"qw-" + file.substr(0, file.rfind('.')), "fonts/" + file}).first;
        ++report.fonts;
    }
    return "'" + known->second.family + "', " + FACE_FALLBACK;
}

Status BookStyles::finish(Book& book) {
    std::string css;
    for (const auto& [name, face] : faces_) {
        BookFile file{face.path, "font/ttf", {}};
        if (!readFaceFile(name, file.bytes)) return KW_ERROR("Cannot open [%s] !", name.c_str());
        css += "@font-face { font-family: '" + face.family + "'; src: url(\"" + face.path + "\"); }\n";
        book.files.push_back(std::move(file));
    }
    char background[8];
    std::snprintf(background, sizeof background, "#%06X", areaBackground());
    css += std::string("html, body { background-color: ") + background + "; color: #E8E0CC; }\n" +
           "body { margin: 0 auto; padding: 1em 20px; max-width: 640px; }\n"
           "p { margin-bottom: 0; white-space: pre-wrap; line-height: 1.15; }\n"
           "div.picture { margin-bottom: 0; }\n"
           "img { max-width: 100%; height: auto; vertical-align: top; }\n"
           "hr { border: none; height: 1px; margin-bottom: 0; }\n"
           "a { text-decoration: none; }\n"
           "a:hover span { text-decoration: underline; }\n"
           "nav.back { margin-bottom: 1em; font-family: sans-serif; font-size: 12px; }\n"
           "nav.back a { color: #F2C14E; }\n";
    book.files.push_back({"style.css", "text/css", css});
    return {};
}

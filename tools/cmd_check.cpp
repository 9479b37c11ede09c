// quillwort-tool check [--strict]: loads everything the reader would load from the magazine in the
// current folder, without a window, and prints one line per problem instead of stopping at the
// first: the settings and key files, the cursor, the fonts, every panel with its pictures, mask,
// animations and chains, the covers, the plasma map, the search files, the module list with its
// tunes, every article reachable from the index, help, main menu and search list (laid out and
// paged in both column modes in every panel's area) with the targets of its links, and the ideal
// page when an article leads there. Exit 0 when the reader would run through every page without a
// fatal error, 1 otherwise.
//
// A line reads FILE:LINE: message, with the reader's own message. FILE is the file that holds the
// problem: the configuration or panel file and the line of the bad entry; an article and the line
// the reader was reading when it stopped, or the line of the link whose target is broken; a file
// that is missing or broken as a whole (a picture, a cover, a binary file) with line 0, or the
// line that names it. --strict also prints warnings, as FILE:LINE: warning: message, and then
// counts them as problems: links that do nothing, PAN: numbers outside the panel list, articles of
// the search list without AUTHOR, TITLE or KEYWORDS, what the reader logs as survived while
// loading an article, the mistakes of articleLint.h it shows without a word, searched articles no
// link leads to, and tunes listed past the module list's count. A check that passes ends with a line counting what it checked.
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "ToolCommand.h"
#include "article/Article.h"
#include "article/RecordArena.h"
#include "articleLint.h"
#include "articleSession.h"
#include "articleWalk.h"
#include "base/clock.h"
#include "base/debug.h"
#include "checkGuard.h"
#include "engine/EngineState.h"
#include "engine/ReaderServices.h"
#include "engine/panelSet.h"
#include "engine/viewer.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/gifload.h"
#include "gfx/pixload.h"
#include "input/Keyboard.h"
#include "input/SetupSettings.h"
#include "magazineCheck.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "music/tuneLoad.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceFile.h"
#include "resfs/lineFile.h"
#include "search/IdealPage.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {

constexpr const char* PANEL_LIST = "DATA/configs/panels.txt";
constexpr const char* FONT_LIST = "DATA/configs/fonts.txt";
constexpr const char* MODULE_LIST = "DATA/configs/msx.txt";
constexpr const char* SEARCH_CONFIG = "DATA/configs/search.txt";
constexpr const char* SEARCH_LIST = "DATA/configs/search.lst";
constexpr const char* IDEAL_CONFIG = "DATA/configs/iart.cfg";
constexpr const char* SEARCH_BOX = "DATA/panels/search.png";
constexpr const char* PLASMA_MAP = "DATA/panels/plasma.gif";
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int FALLBACK_AREA_HEIGHT = 400;  // the area articles are laid out in when no panel loads
constexpr int ACTION_MAIN_MENU = 15;
constexpr uint32_t CHECK_TICKS = 1000;

struct Where {
    std::string file;
    int line = 0;
};

// One line of a list file as the reader reads it: at most CONFIG_LINE_SIZE - 1 bytes a read, the
// text cut at the first line feed, carriage return or tab.
struct ListLine {
    std::string text;  // cut
    std::string raw;   // as read, for number items
    int line;
};

std::vector<ListLine> listLines(const std::string& bytes) {
    std::vector<ListLine> lines;
    int line = 1;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        if (end - at > size_t(CONFIG_LINE_SIZE - 1)) end = at + CONFIG_LINE_SIZE - 1;
        std::string raw = bytes.substr(at, end - at);
        // A NUL ends what the reader sees of the line, as it does for the reader's C strings.
        std::string text = raw.substr(0, std::strcspn(raw.c_str(), "\n\r\t"));
        lines.push_back({text, raw, line});
        if (raw.back() == '\n') ++line;
        at = end;
    }
    return lines;
}

uint32_t checkClock() { return CHECK_TICKS; }

// The reader's pool in fontPool, a pool there before deleted first; the error of FontPool::open.
Status openFontPool() {
    delete fontPool;
    fontPool = nullptr;
    Expected<std::unique_ptr<FontPool>> pool = FontPool::open();
    if (!pool.ok()) return pool.takeError();
    fontPool = pool->release();
    return {};
}

// Reads the items of a panel file the way the reader does, counting lines.
class PanelItems {
public:
    explicit PanelItems(const std::string& bytes) : lines_(listLines(bytes)) {}
    bool text(std::string& out) {
        if (next_ >= lines_.size()) return pastTheEnd();
        out = lines_[next_++].text;
        return true;
    }
    bool number(int& out) {
        if (next_ >= lines_.size()) return pastTheEnd();
        return std::sscanf(lines_[next_++].raw.c_str(), "%i", &out) == 1;
    }
    // The line of the item just read; after a failed read, the line that failed (the one after the
    // last when the file ended).
    int line() const {
        if (next_ == 0) return 1;
        if (next_ > lines_.size()) return lines_.empty() ? 1 : lines_.back().line + 1;
        return lines_[next_ - 1].line;
    }

private:
    bool pastTheEnd() {
        next_ = lines_.size() + 1;
        return false;
    }

private:
    std::vector<ListLine> lines_;
    size_t next_ = 0;
};

// An article to check and what leads to it.
using PendingArticle = ArticleWalk<Where>::Pending;

class Checker {
public:
    // With `collected`, the problems are kept there instead of printed.
    explicit Checker(bool strict, std::vector<std::string>* collected = nullptr)
        : strict_(strict), collected_(collected) {}
    // The whole check: its exit status, or the error that ends it as it would end the reader
    // (outside any step), handed back after the check has given back all it held.
    Expected<int> run();

private:
    void report(const Where& where, const std::string& message, bool warning = false);
    void warn(const Where& where, const std::string& message) {
        if (strict_) report(where, message, true);
    }
    // Runs a step of the reader's code; the error it hands back becomes a problem at the subject
    // file's line, else at `where`.
    bool step(const Where& where, const std::vector<std::string>& subjects, const std::function<Status()>& body);
    bool step(const Where& where, const std::function<Status()>& body) { return step(where, {}, body); }
    // The reader's own loader, run only to hear its message for a list that cannot be read.
    void listMissing(const Where& where, const std::function<Status()>& loader) { step(where, loader); }
    void collectLogWarnings(const Where& where);
    Status checkAll();

    void checkSettingsAndKeys();
    bool checkPicture(const std::string& name, const Where& where);
    void checkFixedFont();
    // These three hand back what ends the check as it ends the reader: a font engine or a stand-in
    // panel that cannot be made.
    Status checkFonts();
    Status checkPanels();
    Status checkPanel(const std::string& name, const Where& listed);
    // Each item of a panel file on its own; `passed` says whether every one of them loaded.
    Status walkPanel(const std::string& name, const std::string& bytes, bool& passed);
    void checkCovers();
    void checkPlasma();
    void checkSearch();
    void checkMusic();
    void checkTune(const std::string& name, const Where& where);
    void warnTunesPastTheCount(size_t count);
    void checkArticles();
    void checkArticle(const PendingArticle& pending);
    void checkLinks(Article& article, const std::string& name, const std::string& source);
    // The warnings of articleLint for one laid-out article, in every area it is shown in.
    void lintArticle(const Article& article, const std::string& name, const std::string& source, bool firstMode);
    void warnAll(const std::string& name, const std::vector<ArticleWarning>& warnings);
    // Searched articles that no link leads to from the index, help or main menu.
    void checkSearchOnly();
    void checkIdealPage();
    bool exists(const std::string& name);

    bool strict_;
    std::vector<std::string>* collected_;
    std::set<std::string> printed_;
    int errors_ = 0;
    int warnings_ = 0;
    std::string logPath_;
    long logRead_ = 0;

    std::vector<std::unique_ptr<Panel>> panels_;  // the panels that load, for the article areas
    std::vector<std::string> panelNames_;
    int panelCount_ = 0;  // the panels the reader would number
    bool mainMenuButton_ = false;
    std::vector<PendingArticle> searchArticles_;
    ArticleWalk<Where> walk_;
    std::vector<std::string> startArticles_;  // where a reader starts or is taken by keys
    std::map<std::string, std::vector<std::string>, FileNameLess> articleLinks_;  // ART: targets of each
    std::map<std::string, bool, FileNameLess> pictures_;                          // checked PIX: pictures
    std::map<std::string, bool, FileNameLess> tunes_;
    bool idealLinked_ = false;
    Where idealLink_;
};

void Checker::report(const Where& where, const std::string& message, bool warning) {
    // Some of the reader's messages start with a line break and a blank of their own.
    const size_t start = std::min(message.find_first_not_of(" \t\r\n"), message.size());
    std::string line =
        where.file + ":" + std::to_string(where.line) + ": " + (warning ? "warning: " : "") + message.substr(start);
    if (!printed_.insert(line).second) return;
    if (collected_) {
        collected_->push_back(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    ++(warning ? warnings_ : errors_);
}

bool Checker::step(const Where& where, const std::vector<std::string>& subjects, const std::function<Status()>& body) {
    StepFailure failure;
    if (runStep(body, subjects, failure)) return true;
    report(failure.file.empty() ? where : Where{failure.file, failure.line}, failure.message);
    return false;
}

// What the reader logs as survived while it loads an article (the log holds "file:line: message").
void Checker::collectLogWarnings(const Where& where) {
    FileHandle log(std::fopen(logPath_.c_str(), "rb"));  // the check's own read, not the reader's
    if (!log) return;
    std::fseek(log.get(), logRead_, SEEK_SET);
    char line[4096];
    while (std::fgets(line, sizeof line, log.get())) {
        const char* message = std::strstr(line, ": ");
        if (!message) continue;
        std::string text = message + 2;
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text.rfind("WARNING: ", 0) == 0 || text == "basePixDimensions != alterPixDimensions" ||
            text.rfind("Font not in colection", 0) == 0)
            warn(where, text);
    }
    logRead_ = std::ftell(log.get());
}

bool Checker::exists(const std::string& name) {
    std::string bytes;
    return readDataFile(name, bytes);
}

// --- Start-up files ------------------------------------------------------------------------

void Checker::checkSettingsAndKeys() {
    step({"DATA/configs/setup.cfg", 0}, [] { return readSetupFile(); });
    step({"DATA/configs/keydefs.cfg", 0}, [] { return Keyboard::open().status(); });
    checkPicture("DATA/panels/cursor.png", {"DATA/panels/cursor.png", 0});
}

bool Checker::checkPicture(const std::string& name, const Where& where) {
    PixHolder picture;
    return step(where, [&] { return loadPix(name.c_str(), &picture.pix); });
}

void Checker::checkFixedFont() {
    fixedFont = new FixedFont;
    step({"DATA/fonts/fixed.fnt", 0}, [] { return fixedFont->load("DATA/fonts/fixed.fnt"); });
}

// The list in one go as the reader reads it; after a failure each face alone, so that every broken
// line is found, and the pool keeps the faces that open.
Status Checker::checkFonts() {
    KW_TRY(openFontPool());
    if (step({FONT_LIST, 0}, {FONT_LIST}, [] { return loadFontList(*fontPool); })) return {};
    KW_TRY(openFontPool());  // a fresh pool for the faces that open
    std::string bytes;
    if (!readDataFile(FONT_LIST, bytes)) return {};
    for (const ListLine& l : listLines(bytes)) {
        std::string face = l.text;
        if (step({FONT_LIST, l.line}, [&]() -> Status {
                Expected<std::unique_ptr<FontPool>> trial = FontPool::open();
                if (!trial.ok()) return trial.takeError();
                return (*trial)->addFont(face.c_str());
            }))
            step({FONT_LIST, l.line}, [&] { return fontPool->addFont(face.c_str()); });
    }
    return {};
}

// --- Panels --------------------------------------------------------------------------------

Status Checker::checkPanels() {
    std::string bytes;
    std::vector<ListLine> lines;
    if (readDataFile(PANEL_LIST, bytes)) lines = listLines(bytes);
    if (lines.empty()) {
        listMissing({PANEL_LIST, 0}, [] {
            PanelSet set;
            Status status = loadPanelSet(set);
            freePanelSet(set);
            return status;
        });
        return {};
    }
    for (const ListLine& l : lines) {
        if (panelCount_ + 1 >= PANEL_SLOTS) {
            report({PANEL_LIST, l.line}, "MAX panels limit !");
            break;
        }
        ++panelCount_;
        KW_TRY(checkPanel(l.text, {PANEL_LIST, l.line}));
    }
    return {};
}

Status Checker::checkPanel(const std::string& name, const Where& listed) {
    std::string bytes;
    if (!readDataFile(name, bytes)) {
        listMissing(listed, [&] {
            std::unique_ptr<Panel> panel;
            return loadOwnedPanel(name.c_str(), panel);
        });
        return {};
    }
    bool passed = false;
    KW_TRY(walkPanel(name, bytes, passed));
    if (!passed) return {};
    // Every item passed on its own: now the panel as the reader builds it, and one frame of it.
    std::unique_ptr<Panel> panel;
    if (!step({name, 0}, {name}, [&] { return loadOwnedPanel(name.c_str(), panel); })) return {};
    PixHolder screen;
    createPix(screen.pix, SCREEN_WIDTH, SCREEN_HEIGHT);
    bool drawn = step({name, 0}, [&]() -> Status {
        panel->setMouse(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        KW_TRY(panel->drawArticle(nullptr, 1, screen.pix));
        return panel->draw(nullptr, screen.pix, 0, 0, 0, 0);
    });
    if (!drawn) return {};
    panels_.push_back(std::move(panel));
    panelNames_.push_back(name);
    return {};
}

// Each item of the panel file (`bytes`) on its own, at its line, so that every broken picture,
// mask, animation and chain is found; `passed` is false when any of them fails.
Status Checker::walkPanel(const std::string& name, const std::string& bytes, bool& passed) {
    const int errorsBefore = errors_;
    passed = false;
    PanelItems in(bytes);
    auto parseError = [&] {
        report({name, in.line()}, "Parse error !");
        return Status();
    };
    std::string background, progressPicture, maskName;
    int topHeight = 0, bottomStart = 0, textX = 0, hasProgress = 0, progressX = 0, progressY = 0;
    int slider = 0, travel = 0, hasAlt = 0, hasMask = 0;
    int alt[4] = {};
    if (!in.text(background)) return parseError();
    const int backgroundLine = in.line();
    if (!in.number(topHeight)) return parseError();
    const int topLine = in.line();
    if (!in.number(bottomStart) || !in.number(textX) || !in.number(hasProgress)) return parseError();
    int progressLine = 0;
    if (hasProgress) {
        if (!in.text(progressPicture)) return parseError();
        progressLine = in.line();
        if (!in.number(progressX) || !in.number(progressY) || !in.number(slider)) return parseError();
        if (slider && !in.number(travel)) return parseError();
    }
    if (!in.number(hasAlt)) return parseError();
    const int altLine = in.line() + 1;
    if (hasAlt)
        for (int& v : alt)
            if (!in.number(v)) return parseError();
    if (!in.number(hasMask)) return parseError();
    int maskLine = 0;
    if (hasMask) {
        if (!in.text(maskName)) return parseError();
        maskLine = in.line();
    }

    std::unique_ptr<Panel> panel;
    StepFailure failure;
    if (!runStep(
            [&]() -> Status {
                Expected<std::unique_ptr<Panel>> opened =
                    Panel::open(background.c_str(), topHeight, bottomStart, hasMask ? maskName.c_str() : nullptr);
                if (!opened.ok()) return opened.takeError();
                panel = std::move(*opened);
                return {};
            },
            {}, failure)) {
        const std::string& m = failure.message;
        int line = backgroundLine;
        if (m.find("GIF") != std::string::npos || m.find("Buttonmask") != std::string::npos)
            line = maskLine;
        else if (m.rfind("Internal error", 0) == 0)
            line = topLine;
        report({name, line}, m);
        // A plain stand-in carries the rest of the items.
        PixHolder stand;
        createPix(stand.pix, SCREEN_WIDTH, SCREEN_HEIGHT);
        Expected<std::unique_ptr<Panel>> standIn = Panel::fromPicture(stand.pix, 0, 0);
        if (!standIn.ok()) return standIn.takeError();
        panel = std::move(*standIn);
    }
    panel->setTextOrigin(textX);
    if (hasProgress)
        step({name, progressLine},
             [&] { return panel->setProgressBar(progressPicture.c_str(), progressX, progressY, slider, travel); });
    if (hasAlt) step({name, altLine}, [&] { return panel->setAltBox(alt[0], alt[1], alt[2], alt[3]); });
    if (hasMask) {
        int count = 0;
        if (!in.number(count)) return parseError();
        for (int i = 0; i < count; ++i) {
            std::string picture;
            int x = 0, y = 0, colour = 0, action = 0;
            if (!in.text(picture)) return parseError();
            const int pictureLine = in.line();
            if (!in.number(x) || !in.number(y) || !in.number(colour) || !in.number(action)) return parseError();
            if (action == ACTION_MAIN_MENU) mainMenuButton_ = true;
            step({name, pictureLine}, {picture},
                 [&] { return panel->addButton(picture.c_str(), x, y, uint8_t(colour), ButtonAction(action)); });
        }
    }
    int flag = 0;
    if (!in.number(flag)) return parseError();
    if (flag) {
        int count = 0;
        if (!in.number(count)) return parseError();
        for (int i = 0; i < count; ++i) {
            std::string chain;
            if (!in.text(chain)) return parseError();
            step({name, in.line()}, {chain}, [&] { return panel->addAniChain(chain.c_str()); });
        }
    }
    if (!in.number(flag)) return parseError();
    if (flag) {
        int x = 0, y = 0;
        std::string track, knob;
        if (!in.number(x) || !in.number(y) || !in.text(track)) return parseError();
        const int trackLine = in.line();
        if (!in.text(knob)) return parseError();
        step({name, trackLine}, [&] { return panel->setScrollbar(track.c_str(), knob.c_str(), x, y); });
    }
    if (!in.number(flag)) return parseError();
    if (flag) {
        int x = 0, y = 0;
        if (!in.number(x) || !in.number(y)) return parseError();
        panel->setClock(x, y);
    }
    passed = errors_ == errorsBefore;
    return {};
}

// --- Covers, plasma map, search, music -----------------------------------------------------

void Checker::checkCovers() {
    for (const char* cover : {"DATA/panels/begcover.png", "DATA/panels/endcover.jpg", "DATA/panels/last_cover.png"}) {
        PixHolder picture;
        if (!step({cover, 0}, [&] { return loadPix(cover, &picture.pix); })) continue;
        if (picture.pix.width != SCREEN_WIDTH || picture.pix.height != SCREEN_HEIGHT)
            report({cover, 0}, "Wrong cover sizes !");
    }
}

void Checker::checkPlasma() {
    Pix8Holder plasma;
    int decoded = 0;
    if (!step({PLASMA_MAP, 0}, [&]() -> Status {
            Expected<LockedPath> path = LockedPath::lock(PLASMA_MAP);
            if (!path.ok()) return path.takeError();
            uint8_t palette[768];
            decoded = loadGif(path->path(), &plasma.pix, palette);
            return {};
        }))
        return;
    if (!decoded) {
        report({PLASMA_MAP, 0}, "Pix loader error ![GIF]");
        return;
    }
    if (plasma.pix.width != SCREEN_WIDTH || plasma.pix.height != SCREEN_HEIGHT)
        report({PLASMA_MAP, 0}, "Wrong plasma file !");
}

void Checker::checkSearch() {
    std::string list;
    const bool listRead = readDataFile(SEARCH_LIST, list);
    std::vector<ListLine> lines = listRead ? listLines(list) : std::vector<ListLine>{};
    std::vector<std::string> subjects{SEARCH_CONFIG, SEARCH_LIST};
    for (const ListLine& l : lines) subjects.push_back(l.text);
    // The reader's start as a whole, for the box picture, the configuration and the list.
    if (checkPicture(SEARCH_BOX, {SEARCH_BOX, 0})) {
        // What it says outside an open file is about the configuration, unless the list is missing.
        Where where{exists(SEARCH_CONFIG) && !listRead ? SEARCH_LIST : SEARCH_CONFIG, 0};
        step(where, subjects, [] { return SearchScope::start().status(); });
    } else {
        step({SEARCH_LIST, 0}, subjects, [] {
            Status status = Search::buildIndex();
            Search::freeIndex();  // what it indexed before an error too
            return status;
        });
    }
    // Then every listed article alone, so that each broken one is found.
    for (const ListLine& l : lines) {
        SearchEntry entry;
        entry.name = Search::copyIndexText(l.text.c_str(), l.text.size());
        const Where where{SEARCH_LIST, l.line};
        if (step(where, {l.text}, [&] { return Search::indexArticle(entry); })) {
            if (!entry.author) warn(where, "the search finds no AUTHOR in " + l.text);
            if (!entry.title) warn(where, "the search finds no TITLE in " + l.text);
            if (!entry.keywords) warn(where, "the search finds no KEYWORDS in " + l.text);
        }
        for (char* text : {entry.name, entry.title, entry.author, entry.keywords}) Search::freeIndexText(text);
        searchArticles_.push_back({l.text, where});
    }
}

const MusicBackEnd& silentBackEnd() {
    static const MusicBackEnd silent{
        [] { return Status(); }, [](const char*, int) { return Status(); }, [] {}, [] {}, [] { return 0; }, [] {}};
    return silent;
}

void Checker::checkMusic() {
    // The list as the reader reads it at start, with the music on and no sound device.
    const int msxOn = theSetup.msxOn;
    theSetup.msxOn = 1;
    setMusicBackEndForTests(&silentBackEnd());
    std::vector<std::string> names;
    if (step({MODULE_LIST, 0}, {MODULE_LIST}, [] { return Music::start(); }))
        for (const auto& name : musicState().tuneNames) names.push_back(name.data());
    Music::stop();
    setMusicBackEndForTests(nullptr);
    theSetup.msxOn = msxOn;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != "+SILENCE") checkTune(names[i], {MODULE_LIST, int(i) + 2});
    if (!names.empty()) warnTunesPastTheCount(names.size());
}

// The reader reads as many names as the first line counts and no more, so a tune added without
// raising the count is never played.
void Checker::warnTunesPastTheCount(size_t count) {
    std::string bytes;
    if (!readDataFile(MODULE_LIST, bytes)) return;
    const std::vector<ListLine> lines = listLines(bytes);
    for (size_t i = count + 1; i < lines.size(); ++i) {
        const std::string& name = lines[i].text;
        if (name.empty() || (name[0] != '+' && strncasecmp(name.c_str(), "DATA/", 5) != 0)) continue;
        warn({MODULE_LIST, lines[i].line}, name + " comes after the " + std::to_string(count) +
                                               " tunes the first line counts: the reader never plays it");
        return;
    }
}

// A tune as the player of the settings loads it; a name the other player refuses before opening
// anything (its MO3 rule) is tried with that one too, since the reader may choose either.
void Checker::checkTune(const std::string& name, const Where& where) {
    auto known = tunes_.find(name);
    if (known != tunes_.end() && known->second) return;
    const TuneSettings settings = tuneSettingsFor(theSetup.player, theSetup.msxQuality);
    bool ok = step(where, [&] { return loadTuneFor(theSetup.player, name.c_str(), 0, settings).status(); });
    if (ok && theSetup.player != PLAYER_FMOD && isMo3Name(name.c_str()))
        ok = step(where, [&] { return loadTuneFor(PLAYER_FMOD, name.c_str(), 0, settings).status(); });
    tunes_[name] = ok;
}

// --- Articles ------------------------------------------------------------------------------

void Checker::checkArticles() {
    startArticles_ = {INDEX_ARTICLE, HELP_ARTICLE};  // the help key always leads there
    if (mainMenuButton_ || exists(MENU_ARTICLE)) startArticles_.push_back(MENU_ARTICLE);
    for (const std::string& start : startArticles_) walk_.add(start, {start, 0});
    // What the links reach first, so a missing article is named at the link that leads to it; the
    // search list's own line for it is reported by the search check.
    for (PendingArticle next; walk_.next(next);) checkArticle(next);
    for (const PendingArticle& a : searchArticles_) walk_.add(a.name, a.from);
    for (PendingArticle next; walk_.next(next);) checkArticle(next);
    checkSearchOnly();
}

void Checker::checkSearchOnly() {
    const std::set<std::string, FileNameLess> linked = reachableArticles(startArticles_, [&](const std::string& name) {
        auto links = articleLinks_.find(name);
        return links == articleLinks_.end() ? std::vector<std::string>{} : links->second;
    });
    // A listed article that does not open is an error already.
    for (const PendingArticle& a : searchArticles_)
        if (!linked.count(a.name) && exists(a.name))
            warn(a.from, a.name +
                             " is reachable only through a search: no link leads to it from the index, help or "
                             "main menu");
}

void Checker::warnAll(const std::string& name, const std::vector<ArticleWarning>& warnings) {
    for (const ArticleWarning& w : warnings) warn({name, w.line}, w.message);
}

void Checker::lintArticle(const Article& article, const std::string& name, const std::string& source, bool firstMode) {
    if (firstMode) {
        warnAll(name, sourceWarnings(source));
        if (fontPool) warnAll(name, glyphWarnings(article, *fontPool, source));
    }
    warnAll(name, overlapWarnings(article, source));
    for (size_t i = 0; i < panels_.size(); ++i) {
        const Panel& panel = *panels_[i];
        ArticleArea area{panelNames_[i], panel.bufferA.width, panel.textX};
        const int areaTop = panel.top.height, areaBottom = areaTop + panel.bufferA.height;
        // A scrollbar beside the area's rows covers whatever text scrolls past it.
        if (panel.hasScrollbar && panel.scrollY < areaBottom && panel.scrollY + panel.track.height > areaTop) {
            area.scrollbarX = panel.scrollX;
            area.scrollbarWidth = panel.track.width;
        }
        warnAll(name, areaWarnings(article, area, source));
    }
}

void Checker::checkArticle(const PendingArticle& pending) {
    const std::string& name = pending.name;
    const Where whole{name, 0};
    std::string source;
    // A missing article is the fault of what leads to it.
    const Where opened = readDataFile(name, source) ? whole : pending.from;
    // The areas it is shown in: every panel that loads, else a plain one.
    PixHolder fallback;
    std::vector<std::pair<Pix*, int>> areas;
    for (const std::unique_ptr<Panel>& p : panels_) areas.push_back({&p->bufferA, p->textX});
    if (areas.empty()) {
        createPix(fallback.pix, SCREEN_WIDTH, FALLBACK_AREA_HEIGHT);
        areas.push_back({&fallback.pix, 0});
    }
    for (int oneColumn : {0, 1}) {
        std::unique_ptr<Article> article;
        bool built = step(opened, {name}, [&]() -> Status {
            Expected<std::unique_ptr<Article>> made = Article::open(name.c_str(), oneColumn);
            if (!made.ok()) return made.takeError();
            article = std::move(*made);
            return {};
        });
        collectLogWarnings(whole);
        if (!built) continue;
        for (auto [area, textX] : areas) {
            step(whole, [&, area = area, textX = textX]() -> Status {
                KW_TRY(article->setWindow(*area));
                article->home();
                // Every page once, as paging through it would show them.
                for (int page = 0; page <= article->pageCount; ++page) {
                    article->draw(textX, 1, 1, 1);
                    article->pageDown();
                }
                article->home();
                return {};
            });
        }
        if (oneColumn == 0) checkLinks(*article, name, source);
        if (strict_) lintArticle(*article, name, source, oneColumn == 0);
        collectLogWarnings(whole);
        article.reset();
    }
}

void Checker::checkLinks(Article& article, const std::string& name, const std::string& source) {
    std::vector<std::pair<int, const char*>> targets;
    for (LinkTarget* l = article.links; l; l = l->next) targets.push_back({sourceLineOf(source, l->target), l->target});
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : std::strcmp(a.second, b.second) < 0;
    });
    PixHolder box;
    createPix(box.pix, SCREEN_WIDTH, 24);
    for (const auto& [line, target] : targets) {
        const Where where{name, line};
        // The ALT text as the ALT box shows it while the link is hovered.
        step(where, [&, target = target] {
            article.hoverTarget = target;
            return article.drawAlt(0, 0, &box.pix);
        });
        article.hoverTarget = nullptr;
        const std::string param = linkParamOf(target);
        if (std::strncmp(target, "ART:", 4) == 0) {
            articleLinks_[name].push_back(param);
            walk_.follow(target, name, where);
        } else if (std::strncmp(target, "PAN:", 4) == 0) {
            int number = 0;
            if (std::sscanf(param.c_str(), "%i", &number) != 1) {
                report(where, "Invalid pVal value !");
            } else if (panelCount_ > 0 && (number < 0 || number >= panelCount_)) {
                int m = number % panelCount_;
                warn(where, "there is no panel " + std::to_string(number) + " (the link shows panel " +
                                std::to_string(m < 0 ? -m : m) + ")");
            }
        } else if (std::strncmp(target, "MSX:", 4) == 0) {
            if (param != "+SILENCE" && param != "+PLIST") checkTune(param, where);
        } else if (std::strncmp(target, "EXE:", 4) == 0) {
            if (param == "GREATEST_TEXT_ON_THE_WORLD" && !idealLinked_) {
                idealLinked_ = true;
                idealLink_ = where;
            }
        } else if (std::strncmp(target, "PIX:", 4) == 0) {
            auto known = pictures_.find(param);
            if (known == pictures_.end() || !known->second) pictures_[param] = checkPicture(param, where);
        } else {
            warn(where, std::string("the link does nothing: [") + target + "]");
        }
    }
}

// The ideal page reads its settings when an article leads there, and fills the article area of
// whichever panel is on screen.
void Checker::checkIdealPage() {
    if (!idealLinked_) return;
    const Where where = exists(IDEAL_CONFIG) ? Where{IDEAL_CONFIG, 0} : idealLink_;
    PixHolder screen;
    createPix(screen.pix, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (size_t i = 0; i < panels_.size(); ++i) {
        Panel& panel = *panels_[i];
        if (!step(where, {IDEAL_CONFIG}, [&] { return IdealPage::start(panel.textX); })) break;
        step({panelNames_[i], 0}, [&]() -> Status {
            Pix view;
            KW_TRY(panel.articleView(view, screen.pix));
            return IdealPage::frame(view);
        });
    }
    if (panels_.empty()) step(where, {IDEAL_CONFIG}, [] { return IdealPage::start(0); });
}

// --- The whole run -------------------------------------------------------------------------

std::string gTemporaryLog;  // the check's own log while it exists
bool gExitHandlerSet = false;

void removeTemporaryLog() {
    if (gTemporaryLog.empty()) return;
    debugSetLogPath("");
    std::remove(gTemporaryLog.c_str());
    gTemporaryLog.clear();
}

// The check's own log in TMPDIR, where it reads back what the reader survived; the reader's log
// goes there while the check runs (nowhere when it cannot be made). Removed at the end of the scope
// and, should the process end before (the allocator's own stop), by an exit handler.
class TemporaryLog {
public:
    TemporaryLog() {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/quillwort-check.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const int fd = mkstemp(buffer.data());
        if (fd >= 0) {
            close(fd);
            if (!gExitHandlerSet) gExitHandlerSet = std::atexit(removeTemporaryLog) == 0;
            gTemporaryLog = buffer.data();
        }
        debugSetLogPath(gTemporaryLog.c_str());
    }
    ~TemporaryLog() { removeTemporaryLog(); }
    TemporaryLog(const TemporaryLog&) = delete;
    TemporaryLog& operator=(const TemporaryLog&) = delete;
    const std::string& path() const { return gTemporaryLog; }
};

Status Checker::checkAll() {
    if (!step({"data.rs", 0}, [] { return LockedPath::lock(PANEL_LIST).status(); })) return {};
    checkSettingsAndKeys();
    checkFixedFont();
    KW_TRY(checkFonts());
    KW_TRY(checkPanels());
    checkCovers();
    checkPlasma();
    checkSearch();
    checkMusic();
    checkArticles();
    checkIdealPage();
    return {};
}

Expected<int> Checker::run() {
    UntouchedHistory history;
    const int blocksBefore = debugLiveBlocks();
    TemporaryLog log;
    logPath_ = log.path();
    KW_LOG("check: start");
    setClock(checkClock);
    Status outcome;
    {
        ReaderServices services;
        outcome = checkAll();
        panels_.clear();
        stopReaderFonts();
    }  // the record spares, the file access, the picture loader
    // Whatever failed, the reader's code has given back every debug block the check made it take.
    assert(debugLiveBlocks() == blocksBefore && "the check gives back every block");
    (void)blocksBefore;
    setClock(nullptr);
    if (!outcome.ok()) return outcome.takeError();
    if (errors_ > 0 || (strict_ && warnings_ > 0)) return 1;
    std::printf("check: no problems in %zu panels, %zu articles and %zu tunes%s\n", panelNames_.size(),
                walk_.queued(), tunes_.size(), strict_ ? " (strict)" : "");
    return 0;
}

}  // namespace

Expected<std::vector<std::string>> checkProblems() {
    std::vector<std::string> problems;
    Expected<int> status = Checker(false, &problems).run();
    if (!status.ok()) return status.takeError();
    return problems;
}

namespace {

int runCheck(int argc, char** argv) {
    bool strict = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--strict") == 0 && !strict)
            strict = true;
        else
            return usageError("check");
    }
    // The checker is gone before a fatal stop, so that it ends with nothing held.
    Expected<int> status = Checker(strict).run();
    return orFatal(std::move(status));
}

ToolCommand cmd{"check", "[--strict]", runCheck};

}  // namespace

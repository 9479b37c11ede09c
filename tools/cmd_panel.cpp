// quillwort-tool panel: draws one frame of a panel into a PNG, so that editors can check its
// layout, masks, hovered buttons and animations without starting the reader.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ToolCommand.h"
#include "article/Article.h"
#include "articleSession.h"
#include "base/clock.h"
#include "base/debug.h"
#include "engine/ReaderServices.h"
#include "input/SetupSettings.h"
#include "panel/Panel.h"
#include "panel/panelFile.h"
#include "panel/panelTime.h"

namespace {
struct PanelPreview {
    const char* file = nullptr;
    const char* out = nullptr;
    int mouseX = -1, mouseY = -1;
    const char* article = nullptr;
    int hasTime = 0;
    TimeOfDay time{0, 0, 0};
    unsigned elapsed = 0;
};

// The panel is built at this tick count; the frame is drawn `elapsed` milliseconds later.
constexpr uint32_t BUILD_TICKS = 1000;
constexpr int MAX_ELAPSED_MS = 100000000;
uint32_t previewNow = BUILD_TICKS;
TimeOfDay previewTime{0, 0, 0};

bool readTime(const char* text, TimeOfDay& time) {
    char extra = 0;
    return std::sscanf(text, "%2d:%2d:%2d%c", &time.hour, &time.minute, &time.second, &extra) == 3 && time.hour >= 0 &&
           time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 && time.second < 60;
}

bool parseArguments(int argc, char** argv, PanelPreview& p) {
    if (argc < 2) return false;
    p.file = argv[0];
    p.out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const char* option = argv[i];
        const int left = argc - i - 1;
        if (std::strcmp(option, "--mouse") == 0 && left >= 2) {
            if (!parseWholeNumber(argv[i + 1], INT_MIN, INT_MAX, p.mouseX) ||
                !parseWholeNumber(argv[i + 2], INT_MIN, INT_MAX, p.mouseY))
                return false;
            i += 2;
        } else if (std::strcmp(option, "--article") == 0 && left >= 1) {
            p.article = argv[++i];
        } else if (std::strcmp(option, "--time") == 0 && left >= 1) {
            if (!readTime(argv[++i], p.time)) return false;
            p.hasTime = 1;
        } else if (std::strcmp(option, "--elapsed") == 0 && left >= 1) {
            int elapsed = 0;
            if (!parseWholeNumber(argv[++i], 0, MAX_ELAPSED_MS, elapsed)) return false;
            p.elapsed = unsigned(elapsed);
        } else {
            return false;
        }
    }
    return true;
}

// The frame of the preview into `screen` (`article` may be null); the error of the drawing.
Status drawPreview(const PanelPreview& p, Panel& panel, Article* article, Pix& screen) {
    panel.setMouse(p.mouseX, p.mouseY);
    // A first frame at the build time starts hovers and rewinds; the frame `elapsed` later moves
    // them on (a rewind steps after drawing), and the one drawn again at that instant is written.
    for (uint32_t at : {BUILD_TICKS, BUILD_TICKS + p.elapsed, BUILD_TICKS + p.elapsed}) {
        previewNow = at;
        KW_TRY(panel.drawArticle(article, 1, screen));
        KW_TRY(panel.draw(article, screen, 0, 0, 0, 0));
    }
    return {};
}

int runPanel(int argc, char** argv) {
    PanelPreview p;
    if (!parseArguments(argc, argv, p)) return usageError("panel");
    previewNow = BUILD_TICKS;
    setClock([] { return previewNow; });
    if (p.hasTime) {
        previewTime = p.time;
        panelLocalTime = [] { return previewTime; };
    }
    {
        ReaderServices services;
        orFatal(services.startFonts());
        Pix screen;
        createPix(screen, 640, 480);
        clearRect(0, 0, 0, 640, 480, screen, CLEAR_SOLID, 1.0f);
        // The fatal stops come while the article is open: one that opened writes the links
        // history when it is freed, and an error ends the preview before that, as in the reader.
        std::unique_ptr<Panel> panel;
        orFatal(loadOwnedPanel(p.file, panel));
        std::unique_ptr<Article> article;
        if (p.article) {
            article = orFatal(Article::open(p.article, theSetup.oneColumn));
            orFatal(article->setWindow(panel->bufferA));
        }
        orFatal(drawPreview(p, *panel, article.get(), screen));
        article.reset();
        panel.reset();
        orFatal(writePngFile(p.out, screen));
        freePix(screen);
    }
    setClock(nullptr);
    resetPanelTime();
    return 0;
}

ToolCommand cmd{"panel", "FILE OUT.png [--mouse X Y] [--article NAME] [--time HH:MM:SS] [--elapsed MS]", runPanel};
}  // namespace

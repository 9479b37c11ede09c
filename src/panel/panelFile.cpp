#include "panel/panelFile.h"

#include <cstring>

#include "panel/Panel.h"
#include "resfs/lineFile.h"
#include "resfs/ResourceFile.h"
#include "base/debug.h"

namespace {
class ItemReader {
public:
    explicit ItemReader(FILE* file) : file_(file) {}

    // A text item, valid until the next read.
    const char* text() {
        if (!readCutLine(file_, line_)) KW_FATAL("Parse error !");
        return line_;
    }
    // A text item kept in `out` (CONFIG_LINE_SIZE bytes).
    void text(char* out) { std::strcpy(out, text()); }

    int number() {
        int value = 0;
        if (!std::fgets(line_, CONFIG_LINE_SIZE, file_) || std::sscanf(line_, "%i", &value) != 1)
            KW_FATAL("Parse error !");
        return value;
    }

private:
    FILE* file_;
    char line_[CONFIG_LINE_SIZE];
};

void readButtons(ItemReader& in, Panel& panel) {
    const int count = in.number();
    char picture[CONFIG_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        in.text(picture);
        const int x = in.number(), y = in.number();
        const int colour = in.number(), action = in.number();
        panel.addButton(picture, x, y, uint8_t(colour), action);
    }
}

void readChains(ItemReader& in, Panel& panel) {
    if (!in.number()) return;
    const int count = in.number();
    char name[CONFIG_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        in.text(name);
        panel.addAniChain(name);
    }
}

void readScrollbar(ItemReader& in, Panel& panel) {
    if (!in.number()) return;
    const int x = in.number(), y = in.number();
    char trackName[CONFIG_LINE_SIZE], knobName[CONFIG_LINE_SIZE];
    in.text(trackName);
    in.text(knobName);
    panel.setScrollbar(trackName, knobName, x, y);
}

void readClock(ItemReader& in, Panel& panel) {
    if (!in.number()) return;
    const int x = in.number(), y = in.number();
    panel.setClock(x, y);
}
}  // namespace

void readPanelFile(FILE* file, Panel*& slot) {
    ItemReader in(file);
    char background[CONFIG_LINE_SIZE], progressPicture[CONFIG_LINE_SIZE], maskName[CONFIG_LINE_SIZE];
    in.text(background);
    const int topHeight = in.number(), bottomStart = in.number(), textX = in.number();

    const int hasProgress = in.number();
    int progressX = 0, progressY = 0, slider = 0, travel = 0;
    if (hasProgress) {
        in.text(progressPicture);
        progressX = in.number();
        progressY = in.number();
        slider = in.number();
        if (slider) travel = in.number();
    }
    const int hasAlt = in.number();
    int alt[4] = {};
    if (hasAlt)
        for (int& v : alt) v = in.number();
    const int hasMask = in.number();
    if (hasMask) in.text(maskName);

    slot = new Panel(background, topHeight, bottomStart, hasMask ? maskName : nullptr);
    Panel& panel = *slot;
    panel.setTextOrigin(textX);
    if (hasProgress) panel.setProgressBar(progressPicture, progressX, progressY, slider, travel);
    if (hasAlt) panel.setAltBox(alt[0], alt[1], alt[2], alt[3]);
    if (hasMask) readButtons(in, panel);
    readChains(in, panel);
    readScrollbar(in, panel);
    readClock(in, panel);
}

void loadPanelFile(const char* name, Panel*& slot) {
    const char* path = orFatal(ResourceFile::lock(name));
    FILE* file = std::fopen(path, "rb");
    if (!file) KW_FATAL("Cannot open panel file !");
    readPanelFile(file, slot);
    std::fclose(file);
    ResourceFile::unlock(path);
}

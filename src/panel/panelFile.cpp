/*
 * Turns a line-by-line panel description into a Panel. One ItemReader walks the open file strictly
 * forwards, so the order of the reading calls is the file format: moving one shifts the items read
 * after it. The settings up to the mask name are gathered in locals first, because Panel::open
 * needs that name. Once the panel exists, the button, chain, scrollbar and clock sections are
 * applied to it as they are read, and the first error ends the reading.
 */
#include "panel/panelFile.h"

#include <cstring>
#include <memory>

#include "base/Error.h"
#include "panel/Panel.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

namespace {
class ItemReader {
public:
    explicit ItemReader(FILE* file) : file_(file) {}

    // A text item kept in `out` (CONFIG_LINE_SIZE bytes).
    Status text(char* out) {
        if (!readCutLine(file_, line_)) return KW_ERROR("Parse error !");
        std::strcpy(out, line_);
        return {};
    }

    // Takes one whole line and reads the number at its start; text after it is ignored. %i also
    // accepts hexadecimal and octal, so "0x10" gives 16 and "010" gives 8.
    Status number(int& value) {
        value = 0;
        if (!std::fgets(line_, CONFIG_LINE_SIZE, file_) || std::sscanf(line_, "%i", &value) != 1)
            return KW_ERROR("Parse error !");
        return {};
    }

private:
    FILE* file_;
    char line_[CONFIG_LINE_SIZE];
};

Status readButtons(ItemReader& in, Panel& panel) {
    int count = 0;
    KW_TRY(in.number(count));
    char picture[CONFIG_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0, colour = 0, action = 0;
        KW_TRY(in.text(picture));
        KW_TRY(in.number(x));
        KW_TRY(in.number(y));
        KW_TRY(in.number(colour));
        KW_TRY(in.number(action));
        // The mask holds 8-bit indices, so only the low byte of the colour counts: 257 becomes 1.
        KW_TRY(panel.addButton(picture, x, y, uint8_t(colour), ButtonAction(action)));
    }
    return {};
}

Status readChains(ItemReader& in, Panel& panel) {
    int present = 0, count = 0;
    KW_TRY(in.number(present));
    // A 0 here is the section's only line; reading a count anyway would swallow the scrollbar's
    // first line.
    if (!present) return {};
    KW_TRY(in.number(count));
    char name[CONFIG_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        KW_TRY(in.text(name));
        KW_TRY(panel.addAniChain(name));
    }
    return {};
}

Status readScrollbar(ItemReader& in, Panel& panel) {
    int present = 0, x = 0, y = 0;
    KW_TRY(in.number(present));
    if (!present) return {};
    KW_TRY(in.number(x));
    KW_TRY(in.number(y));
    char trackName[CONFIG_LINE_SIZE], knobName[CONFIG_LINE_SIZE];
    KW_TRY(in.text(trackName));
    KW_TRY(in.text(knobName));
    return panel.setScrollbar(trackName, knobName, x, y);
}

Status readClock(ItemReader& in, Panel& panel) {
    int present = 0, x = 0, y = 0;
    KW_TRY(in.number(present));
    if (!present) return {};
    KW_TRY(in.number(x));
    KW_TRY(in.number(y));
    panel.setClock(x, y);
    return {};
}
}  // namespace

Status readPanelFile(FILE* file, Panel*& slot) {
    ItemReader in(file);
    char background[CONFIG_LINE_SIZE], progressPicture[CONFIG_LINE_SIZE], maskName[CONFIG_LINE_SIZE];
    int topHeight = 0, bottomStart = 0, textX = 0;
    KW_TRY(in.text(background));
    KW_TRY(in.number(topHeight));
    KW_TRY(in.number(bottomStart));
    KW_TRY(in.number(textX));

    int hasProgress = 0;
    KW_TRY(in.number(hasProgress));
    int progressX = 0, progressY = 0, slider = 0, travel = 0;
    if (hasProgress) {
        KW_TRY(in.text(progressPicture));
        KW_TRY(in.number(progressX));
        KW_TRY(in.number(progressY));
        KW_TRY(in.number(slider));
        // The travel line exists only for a slider; otherwise travel stays 0, which setProgressBar
        // accepts for the bar picture.
        if (slider) KW_TRY(in.number(travel));
    }
    int hasAlt = 0;
    KW_TRY(in.number(hasAlt));
    int alt[4] = {};
    if (hasAlt)
        for (int& v : alt) KW_TRY(in.number(v));
    int hasMask = 0;
    KW_TRY(in.number(hasMask));
    if (hasMask) KW_TRY(in.text(maskName));

    // maskName is filled only when the file names a mask, so null is passed otherwise.
    Expected<std::unique_ptr<Panel>> made =
        Panel::open(background, topHeight, bottomStart, hasMask ? maskName : nullptr);
    if (!made.ok()) return made.takeError();
    // From here the slot's owner is responsible for the panel, also when a later step fails. The
    // slot's former pointer is overwritten, not deleted.
    slot = made->release();
    Panel& panel = *slot;
    panel.setTextOrigin(textX);
    if (hasProgress) KW_TRY(panel.setProgressBar(progressPicture, progressX, progressY, slider, travel));
    if (hasAlt) KW_TRY(panel.setAltBox(alt[0], alt[1], alt[2], alt[3]));
    // Buttons are selected by mask colour, so a file without a mask has no button section, not
    // even a count.
    if (hasMask) KW_TRY(readButtons(in, panel));
    KW_TRY(readChains(in, panel));
    KW_TRY(readScrollbar(in, panel));
    KW_TRY(readClock(in, panel));
    return {};
}

Status loadPanelFile(const char* name, Panel*& slot) {
    // Declared before `file` and so destroyed after it, which keeps the path locked while the file
    // is open, on error returns too.
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return KW_ERROR("Cannot open panel file !");
    KW_TRY(readPanelFile(file.get(), slot));
    file.close();
    return {};
}

/*
 * Lets the user walk through folders and pick one .xm file, first as a plain model of the current
 * folder and then as a modal window drawn over the setup form. The model keeps a folder path, a
 * sorted entry list and one selected index, and changing folder rebuilds the list through the same
 * routine. The window loop redraws, waits for an event, turns it into calls on the model and ends
 * once an outcome other than "going" comes up. Scroll position, focus and the pressed button
 * belong to the view, so the model knows nothing of rows or pixels.
 */
#include "shell/FileChooser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "base/clock.h"
#include "shell/formDraw.h"
#include "shell/formWindow.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// examined does not.
bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gives an absolute path without links or "..", which goUp needs because it cuts the text at the
// last slash. When realpath fails the path comes back as it was.
std::string canonical(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string currentDirectory() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

bool isMusicFile(const std::string& name) {
    // A bare ".xm" has three characters and is refused; "a.XM" passes, since the last three
    // characters are compared in lower case.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 3);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".xm";
}

bool lessNoCase(const ChooserEntry& a, const ChooserEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
}

// The root already ends in a slash, so it gets "/name" and not "//name".
std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

FileChooser::FileChooser(const std::string& current) {
    std::string start = currentDirectory();
    if (!current.empty()) {
        if (isFolder(current))
            start = current;
        else if (size_t slash = current.rfind('/'); slash != std::string::npos) {
            // For "/tune.xm" the slash is at 0 and the parent is "/", where substr would give an
            // empty text. A name without any slash never gets here and leaves the current
            // directory as the start.
            std::string parent = slash == 0 ? "/" : current.substr(0, slash);
            if (isFolder(parent)) start = parent;
        }
    }
    open(canonical(start));
}

// Rebuilds the list from scratch: "..", then folders, then music files, each of the two groups
// sorted without regard to case. A folder that cannot be read shows just "..", so there is still a
// way out of it.
void FileChooser::open(const std::string& folder) {
    folder_ = folder;
    entries_.clear();
    std::vector<ChooserEntry> folders, files;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            // Drops hidden names together with the system's own "." and ".."; the ".." entry is
            // added by hand below, except at the root.
            if (name.empty() || name[0] == '.') continue;
            // The folder test comes first, so a folder called "old.xm" is entered and not picked
            // as a file.
            if (isFolder(join(folder, name)))
                folders.push_back({name, true});
            else if (isMusicFile(name))
                files.push_back({name, false});
        }
        closedir(d);
    }
    std::sort(folders.begin(), folders.end(), lessNoCase);
    std::sort(files.begin(), files.end(), lessNoCase);
    if (folder != "/") entries_.push_back({"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    selected_ = 0;
}

// Keeps selected_ inside the list whatever is asked for, which lets the page keys and End pass
// indexes beyond either end. An empty list leaves it at 0.
void FileChooser::select(int index) {
    if (entries_.empty()) return;
    selected_ = std::clamp(index, 0, int(entries_.size()) - 1);
}

void FileChooser::move(int delta) { select(selected_ + delta); }

void FileChooser::jumpTo(char c) {
    int n = int(entries_.size());
    // Starts behind the selection and wraps round, ending on the selected entry itself: with 5
    // entries and 3 selected it looks at 4, 0, 1, 2, 3. With no entries the loop does not run, so
    // there is no division by zero.
    for (int step = 1; step <= n; ++step) {
        int i = (selected_ + step) % n;
        if (!entries_[i].name.empty() && std::tolower(entries_[i].name[0]) == std::tolower(c)) {
            selected_ = i;
            return;
        }
    }
}

void FileChooser::goUp() {
    if (folder_ == "/") return;
    size_t slash = folder_.rfind('/');
    // Taken before open replaces folder_. From "/a/b" the slash is at 2, so from is "b" and "/a"
    // is opened; the loop then selects "b" again, so the user sees where they came from.
    std::string from = folder_.substr(slash + 1);
    open(slash == 0 ? "/" : folder_.substr(0, slash));
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].folder && entries_[i].name == from) selected_ = int(i);
}

bool FileChooser::activate() {
    if (entries_.empty()) return false;
    // e refers into entries_, which open clears, so it must not be used after goUp or open.
    const ChooserEntry& e = entries_[size_t(selected_)];
    if (e.name == "..") {
        goUp();
        return false;
    }
    if (e.folder) {
        open(join(folder_, e.name));
        return false;
    }
    // Only a file gets this far. chosen_ is written here alone and means something only after a
    // true result.
    chosen_ = join(folder_, e.name);
    return true;
}

// ---- The chooser in the setup window -------------------------------------------------------

namespace {

using namespace formColour;

constexpr int ROW_HEIGHT = 16;

// Places of everything in the chooser, worked out once per run and used for both drawing and mouse
// hits, so the two agree.
struct ChooserLayout {
    FormRect panel, caption, list, open, cancel;
    int rows;
    int pathY, filterY;
};

ChooserLayout layoutFor(const FormCanvas& c) {
    ChooserLayout l;
    l.panel = {8, 96, c.width - 16, 440};
    l.caption = {l.panel.x + 3, l.panel.y + 3, l.panel.w - 6, 20};
    l.pathY = l.panel.y + 44;
    l.rows = 20;
    // The 4 extra pixels are the 2 pixel border above and below the rows: 20 * 16 + 4 = 324, so
    // the list runs from y 152 to 476.
    l.list = {l.panel.x + 10, l.panel.y + 56, l.panel.w - 20, l.rows * ROW_HEIGHT + 4};
    l.filterY = l.list.y + l.list.h + 18;
    int by = l.panel.y + l.panel.h - 34;
    // The buttons are placed from the right edge inwards. On a canvas 400 wide the panel is 384
    // wide, Cancel starts at 8 + 384 - 90 = 302 and Open at 302 - 88 = 214.
    l.cancel = {l.panel.x + l.panel.w - 10 - 80, by, 80, 24};
    l.open = {l.cancel.x - 8 - 80, by, 80, 24};
    return l;
}

// The order is the Tab order, and onKey counts these values modulo 3, so a new stop needs that 3
// changed too.
enum ChooserFocus { FOCUS_LIST, FOCUS_OPEN, FOCUS_CANCEL };

struct ChooserView {
    FileChooser chooser;
    // Index of the entry in the first visible row.
    int top = 0;
    ChooserFocus focus = FOCUS_LIST;
    // The button the left mouse button went down on, all zero when it went down elsewhere.
    FormRect pressed{0, 0, 0, 0};

    // Moves top just far enough to show the selection: with 20 rows, top 0 and entry 25 selected,
    // top becomes 6 and rows 6 to 25 show. drawChooser calls it each time, so the key handlers
    // need not correct top themselves.
    void keepSelectionVisible(int rows) {
        if (chooser.selected() < top) top = chooser.selected();
        if (chooser.selected() >= top + rows) top = chooser.selected() - rows + 1;
    }
};

// The end of a long path is the part worth seeing.
std::string fitPath(const std::string& path, int width) {
    const FormFont& f = formTextFont();
    if (textWidth(f, path) <= width) return path;
    // Loses one character at a time from the front until it fits behind the dots; if nothing fits,
    // the dots alone remain.
    std::string tail = path;
    while (!tail.empty() && textWidth(f, "..." + tail) > width) tail.erase(0, 1);
    return "..." + tail;
}

void drawChooser(FormCanvas& c, const ChooserLayout& l, ChooserView& v) {
    const FormFont& f = formTextFont();
    c.fill(l.panel, FACE);
    c.bevel(l.panel, false);
    c.fill(l.caption, SELECTION);
    c.text(f, l.caption.x + 6, centredBaseline(l.caption.y, l.caption.h), "Open a music file", LIGHT);
    int labelEnd = c.text(f, l.list.x, l.pathY, "Look in: ", TEXT);
    c.text(f, labelEnd, l.pathY, fitPath(v.chooser.folder(), l.list.x + l.list.w - labelEnd), TEXT);

    c.fill(l.list, FIELD);
    c.bevel(l.list, true);
    FormRect inside{l.list.x + 2, l.list.y + 2, l.list.w - 4, l.list.h - 4};
    const auto& entries = v.chooser.entries();
    v.keepSelectionVisible(l.rows);
    for (int row = 0; row < l.rows && v.top + row < int(entries.size()); ++row) {
        int i = v.top + row;
        FormRect r{inside.x, inside.y + row * ROW_HEIGHT, inside.w, ROW_HEIGHT};
        bool sel = i == v.chooser.selected();
        // The selected row turns grey when a button has the focus, but stays marked because Open
        // still acts on it.
        if (sel) c.fill(r, v.focus == FOCUS_LIST ? SELECTION : GREYED);
        uint32_t ink = sel ? LIGHT : TEXT;
        int x = r.x + 4;
        if (entries[size_t(i)].folder) {
            // A small folder sign in front of folder names.
            c.fill({x, r.y + 5, 5, 2}, sel ? LIGHT : 0xc0a040);
            c.fill({x, r.y + 6, 11, 7}, sel ? LIGHT : 0xe0c060);
        }
        c.text(f, x + 16, centredBaseline(r.y, r.h), entries[size_t(i)].name, ink, inside);
    }
    if (entries.empty()) c.text(f, inside.x + 4, centredBaseline(inside.y, ROW_HEIGHT), "(empty)", GREYED);
    c.text(f, l.list.x, l.filterY, "Files of type:  Music files (*.xm)", TEXT);
    // The last argument is true for Open while the list has the focus as well, matching Enter,
    // which activates the selection in both cases.
    drawFormButton(c, l.open, "Open", v.focus == FOCUS_OPEN, v.focus != FOCUS_CANCEL);
    drawFormButton(c, l.cancel, "Cancel", v.focus == FOCUS_CANCEL, v.focus == FOCUS_CANCEL);
}

enum Outcome { CHOOSER_GOING, CHOOSER_PICKED, CHOOSER_CANCELLED };

// Applies one key to the view and reports whether the chooser goes on; rows is the step of the
// page keys.
Outcome onKey(ChooserView& v, const SDL_KeyboardEvent& k, int rows) {
    switch (k.keysym.sym) {
        case SDLK_UP:
            v.chooser.move(-1);
            v.focus = FOCUS_LIST;
            break;
        case SDLK_DOWN:
            v.chooser.move(1);
            v.focus = FOCUS_LIST;
            break;
        case SDLK_PAGEUP:
            v.chooser.move(-rows);
            break;
        case SDLK_PAGEDOWN:
            v.chooser.move(rows);
            break;
        case SDLK_HOME:
            v.chooser.select(0);
            break;
        case SDLK_END:
            v.chooser.select(int(v.chooser.entries().size()) - 1);
            break;
        case SDLK_BACKSPACE:
            // goUp selects the folder just left, and the next drawing scrolls from the top to it
            // if needed.
            v.chooser.goUp();
            v.top = 0;
            break;
        case SDLK_ESCAPE:
            return CHOOSER_CANCELLED;
        case SDLK_TAB:
            // Adding 2 modulo 3 is one step back: from the list (0), Shift+Tab goes to Cancel (2).
            v.focus = ChooserFocus((v.focus + ((k.keysym.mod & KMOD_SHIFT) ? 2 : 1)) % 3);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (v.focus == FOCUS_CANCEL) return CHOOSER_CANCELLED;
            // Space works the buttons but does nothing in the list, where Enter activates.
            if (k.keysym.sym == SDLK_SPACE && v.focus == FOCUS_LIST) break;
            if (v.chooser.activate()) return CHOOSER_PICKED;
            // A false result usually means another folder was opened, so the old scroll position
            // no longer applies.
            v.top = 0;
            break;
        default:
            if (char c = typedChar(k); c > ' ') v.chooser.jumpTo(c);
            break;
    }
    return CHOOSER_GOING;
}

}  // namespace

std::string runFileChooserWindow(SDL_Surface* screen, FormCanvas& canvas, const std::string& current,
                                 bool& closeRequested) {
    // A whole copy, put back before each drawing and again on leaving; the restored canvas is not
    // shown here.
    FormCanvas under = canvas;  // the form, drawn again around the chooser
    ChooserLayout l = layoutFor(canvas);
    ChooserView v{FileChooser(current)};
    uint32_t lastClick = 0;
    int lastRow = -1;
    for (;;) {
        canvas = under;
        drawChooser(canvas, l, v);
        showCanvas(screen, canvas);
        SDL_Event e;
        if (!waitFormEvent(&e, 250)) continue;
        Outcome outcome = CHOOSER_GOING;
        if (e.type == SDL_QUIT) {
            closeRequested = true;
            outcome = CHOOSER_CANCELLED;
        } else if (e.type == SDL_KEYDOWN) {
            outcome = onKey(v, e.key, l.rows);
        } else if (e.type == SDL_MOUSEBUTTONDOWN) {
            int x = e.button.x, y = e.button.y;
            if (e.button.button == SDL_BUTTON_WHEELUP)
                v.top = std::max(0, v.top - 3);
            else if (e.button.button == SDL_BUTTON_WHEELDOWN) {
                int last = std::max(0, int(v.chooser.entries().size()) - l.rows);
                v.top = std::min(last, v.top + 3);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                if (l.list.contains(x, y)) {
                    // The 2 skips the list's border. With the list at y 152 and top 5, a click at
                    // y 190 gives 5 + 36 / 16 = row 7.
                    int row = v.top + (y - l.list.y - 2) / ROW_HEIGHT;
                    v.focus = FOCUS_LIST;
                    if (row < int(v.chooser.entries().size())) {
                        uint32_t now = kwTicks();
                        // A second click counts as double only on the same row and less than 400
                        // ticks later; the unsigned subtraction stays right when the tick counter
                        // wraps.
                        bool twice = row == lastRow && now - lastClick < 400;
                        v.chooser.select(row);
                        lastRow = row;
                        lastClick = now;
                        if (twice) {
                            // Forgets the row, so a third quick click does not activate whatever
                            // now lies there in a newly opened folder.
                            lastRow = -1;
                            if (v.chooser.activate()) outcome = CHOOSER_PICKED;
                            v.top = 0;
                        }
                    }
                }
                if (l.open.contains(x, y))
                    v.pressed = l.open;
                else if (l.cancel.contains(x, y))
                    v.pressed = l.cancel;
                else
                    v.pressed = {0, 0, 0, 0};
            }
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
            int x = e.button.x, y = e.button.y;
            // A button acts on release, and only if the press began on it too, so sliding off
            // before letting go calls it off.
            if (l.open.contains(x, y) && v.pressed.contains(x, y)) {
                if (v.chooser.activate())
                    outcome = CHOOSER_PICKED;
                else
                    v.top = 0;
            } else if (l.cancel.contains(x, y) && v.pressed.contains(x, y)) {
                outcome = CHOOSER_CANCELLED;
            }
            v.pressed = {0, 0, 0, 0};
        }
        if (outcome != CHOOSER_GOING) {
            canvas = under;
            return outcome == CHOOSER_PICKED ? v.chooser.chosen() : std::string();
        }
    }
}

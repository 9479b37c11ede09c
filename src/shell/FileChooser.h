// The Browse button's file chooser: folders and *.xm files of one folder at a time.
#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

struct ChooserEntry {
    std::string name;
    bool folder;
};

class FileChooser {
public:
    // Starts in the folder of `current` when that is a file or folder path, else in the
    // current directory.
    explicit FileChooser(const std::string& current);

    const std::string& folder() const { return folder_; }
    const std::vector<ChooserEntry>& entries() const { return entries_; }
    int selected() const { return selected_; }
    void select(int index);
    void move(int delta);
    // Selects the next entry after the selected one whose name starts with `c` (any case).
    void jumpTo(char c);
    // Enters the selected folder (false) or picks the selected file (true: see chosen()).
    bool activate();
    void goUp();
    // The full path of the picked file.
    const std::string& chosen() const { return chosen_; }

private:
    void open(const std::string& folder);

    std::string folder_;
    std::vector<ChooserEntry> entries_;
    int selected_ = 0;
    std::string chosen_;
};

class FormCanvas;
// Runs the chooser over the form in its window; the chosen path, or an empty text on Cancel.
// A close request of the window cancels the chooser and sets closeRequested.
std::string runFileChooserWindow(SDL_Surface* screen, FormCanvas& canvas, const std::string& current,
                                 bool& closeRequested);

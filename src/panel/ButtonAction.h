// The action codes of panel buttons, as the panel file gives them. A panel file may name any
// number: the codes without an enumerator do nothing.
#pragma once

enum ButtonAction : int {
    ACTION_NONE = 0,
    ACTION_EXIT = 1,
    ACTION_HELP = 2,
    ACTION_NEXT_TUNE = 3,
    ACTION_PREVIOUS_TUNE = 4,
    ACTION_LINE_UP = 5,
    ACTION_LINE_DOWN = 6,
    ACTION_PAGE_UP = 7,
    ACTION_PAGE_DOWN = 8,
    ACTION_TUNE_0 = 9,
    ACTION_TUNE_3 = 12,
    ACTION_SILENCE = 13,
    ACTION_PLAY_LIST = 14,
    ACTION_MENU = 15,
    ACTION_INDEX = 16,
    ACTION_BACK = 17,
};

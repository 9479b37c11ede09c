/*
 * Translates SDL key symbols into key codes with one range check and one array read. A list of
 * symbol and code pairs is spread at compile time into a table indexed by symbol, and
 * directInputCode reads that table. Zero serves as "no code" throughout, so no listed key may use
 * it.
 */
#include "input/keyCodes.h"

#include <SDL/SDL.h>

#include <array>

namespace {

// Several symbols may share a code, as SDLK_PRINT and SDLK_SYSREQ do with 0xB7, so a code does not
// lead back to a single symbol.
struct KeyCode {
    SDLKey sym;
    // One byte is enough for the extended keys too: SDLK_UP has 128 + 0x48 = 0xC8, while SDLK_KP8
    // has plain 0x48.
    unsigned char code;
};

// Every key of a PC keyboard; the extended keys carry 128 plus their second scancode byte.
constexpr KeyCode PC_KEYS[] = {
    {SDLK_ESCAPE, 0x01},      {SDLK_1, 0x02},           {SDLK_2, 0x03},
    {SDLK_3, 0x04},           {SDLK_4, 0x05},           {SDLK_5, 0x06},
    {SDLK_6, 0x07},           {SDLK_7, 0x08},           {SDLK_8, 0x09},
    {SDLK_9, 0x0A},           {SDLK_0, 0x0B},           {SDLK_MINUS, 0x0C},
    {SDLK_EQUALS, 0x0D},      {SDLK_BACKSPACE, 0x0E},   {SDLK_TAB, 0x0F},
    {SDLK_q, 0x10},           {SDLK_w, 0x11},           {SDLK_e, 0x12},
    {SDLK_r, 0x13},           {SDLK_t, 0x14},           {SDLK_y, 0x15},
    {SDLK_u, 0x16},           {SDLK_i, 0x17},           {SDLK_o, 0x18},
    {SDLK_p, 0x19},           {SDLK_LEFTBRACKET, 0x1A}, {SDLK_RIGHTBRACKET, 0x1B},
    {SDLK_RETURN, 0x1C},      {SDLK_LCTRL, 0x1D},       {SDLK_a, 0x1E},
    {SDLK_s, 0x1F},           {SDLK_d, 0x20},           {SDLK_f, 0x21},
    {SDLK_g, 0x22},           {SDLK_h, 0x23},           {SDLK_j, 0x24},
    {SDLK_k, 0x25},           {SDLK_l, 0x26},           {SDLK_SEMICOLON, 0x27},
    {SDLK_QUOTE, 0x28},       {SDLK_BACKQUOTE, 0x29},   {SDLK_LSHIFT, 0x2A},
    {SDLK_BACKSLASH, 0x2B},   {SDLK_z, 0x2C},           {SDLK_x, 0x2D},
    {SDLK_c, 0x2E},           {SDLK_v, 0x2F},           {SDLK_b, 0x30},
    {SDLK_n, 0x31},           {SDLK_m, 0x32},           {SDLK_COMMA, 0x33},
    {SDLK_PERIOD, 0x34},      {SDLK_SLASH, 0x35},       {SDLK_RSHIFT, 0x36},
    {SDLK_KP_MULTIPLY, 0x37}, {SDLK_LALT, 0x38},        {SDLK_SPACE, 0x39},
    {SDLK_CAPSLOCK, 0x3A},    {SDLK_F1, 0x3B},          {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},          {SDLK_F4, 0x3E},          {SDLK_F5, 0x3F},
    {SDLK_F6, 0x40},          {SDLK_F7, 0x41},          {SDLK_F8, 0x42},
    {SDLK_F9, 0x43},          {SDLK_F10, 0x44},         {SDLK_NUMLOCK, 0x45},
    {SDLK_SCROLLOCK, 0x46},   {SDLK_KP7, 0x47},         {SDLK_KP8, 0x48},
    {SDLK_KP9, 0x49},         {SDLK_KP_MINUS, 0x4A},    {SDLK_KP4, 0x4B},
    {SDLK_KP5, 0x4C},         {SDLK_KP6, 0x4D},         {SDLK_KP_PLUS, 0x4E},
    {SDLK_KP1, 0x4F},         {SDLK_KP2, 0x50},         {SDLK_KP3, 0x51},
    {SDLK_KP0, 0x52},         {SDLK_KP_PERIOD, 0x53},   {SDLK_LESS, 0x56},
    {SDLK_F11, 0x57},         {SDLK_F12, 0x58},         {SDLK_F13, 0x64},
    {SDLK_F14, 0x65},         {SDLK_F15, 0x66},         {SDLK_KP_EQUALS, 0x8D},
    {SDLK_KP_ENTER, 0x9C},    {SDLK_RCTRL, 0x9D},       {SDLK_KP_DIVIDE, 0xB5},
    {SDLK_PRINT, 0xB7},       {SDLK_SYSREQ, 0xB7},      {SDLK_RALT, 0xB8},
    {SDLK_MODE, 0xB8},        {SDLK_PAUSE, 0xC5},       {SDLK_BREAK, 0xC5},
    {SDLK_HOME, 0xC7},        {SDLK_UP, 0xC8},          {SDLK_PAGEUP, 0xC9},
    {SDLK_LEFT, 0xCB},        {SDLK_RIGHT, 0xCD},       {SDLK_END, 0xCF},
    {SDLK_DOWN, 0xD0},        {SDLK_PAGEDOWN, 0xD1},    {SDLK_INSERT, 0xD2},
    {SDLK_DELETE, 0xD3},      {SDLK_LSUPER, 0xDB},      {SDLK_LMETA, 0xDB},
    {SDLK_RSUPER, 0xDC},      {SDLK_RMETA, 0xDC},       {SDLK_MENU, 0xDD},
    {SDLK_COMPOSE, 0xDD},     {SDLK_POWER, 0xDE},
};

constexpr std::array<unsigned char, SDLK_LAST> buildTable() {
    // The braces zero every entry, which gives symbols missing from the list their 0.
    std::array<unsigned char, SDLK_LAST> table{};
    // If a symbol were listed twice, the later pair would win without any message.
    for (const KeyCode& k : PC_KEYS) table[k.sym] = k.code;
    return table;
}

// Being constexpr, the table is complete before any code runs, so lookups do not depend on the
// order in which other globals are initialised.
constexpr std::array<unsigned char, SDLK_LAST> CODE_OF_SYMBOL = buildTable();

}  // namespace

int directInputCode(int sdlKey) {
    // SDLK_LAST is the table's size and therefore already one past its last index. The negative
    // test has to precede the cast below, since size_t(-1) would become a huge index.
    if (sdlKey < 0 || sdlKey >= SDLK_LAST) return 0;
    return CODE_OF_SYMBOL[size_t(sdlKey)];
}

/*
 * Writes all the files of the test magazine into the current folder: panels, articles, pictures,
 * fonts and lists. Files refer to each other by DATA/ names but are written under their bare
 * names, so DATA/panels/bg1.png is found as bg1.png, and no two may share one. The button
 * positions in the hit mask and in one.pan both come from fixtureButtonX() and the shared
 * constants, which keeps what is drawn and what can be clicked in the same place.
 */
#include "support/fixtureMagazine.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/TestDir.h"
#include "support/fixturePictures.h"

const char* const FIXTURE_LONG_ARTICLE = "DATA/arts/long.art";
const char* const FIXTURE_OTHER_ARTICLE = "DATA/arts/other.art";

namespace {

// A pitch of 30 leaves 10 free pixels between buttons of 20. The last of the 17 ends at x 504,
// inside the 640-pixel row.
constexpr int BUTTON_SIZE = 20;
constexpr int BUTTON_PITCH = 30;
constexpr int BUTTON_COUNT = 17;

// A picture whose every pixel tells where it is, so that shifts and cuts show.
void writePatternPng(const std::string& name, int width, int height, uint32_t base) {
    // Each 8 x 8 block gets one colour: its column is XORed into the green byte and its row into
    // the blue. With base 0x203040 the pixel at x 17, y 9 is in column 2, row 1 and becomes
    // 0x203241. At 640 x 480 the numbers stay below 80 and 60, so neither spills into the next
    // byte.
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = base ^ uint32_t((x / 8) << 8 | (y / 8));
    writePng(name, width, height, pixels);
}

void writeMask() {
    // The palette index of a mask pixel is the action code, and 0 means no button. Action 1 fills
    // x 5 to 24 and rows 440 to 459, just below the article area.
    std::vector<uint8_t> mask(640 * 480, 0);
    for (int action = 1; action <= BUTTON_COUNT; ++action) {
        int x0 = fixtureButtonX(action) - BUTTON_SIZE / 2;
        for (int y = FIXTURE_BUTTON_Y - BUTTON_SIZE / 2; y < FIXTURE_BUTTON_Y + BUTTON_SIZE / 2; ++y)
            for (int x = x0; x < x0 + BUTTON_SIZE; ++x) mask[size_t(y) * 640 + x] = uint8_t(action);
    }
    writeGif("mask.gif", 640, 480, mask);
}

void writePanels() {
    writePatternPng("bg1.png", 640, 480, 0x203040);
    writeSolidPng("bg2.png", 640, 480, 0x402020);
    writeSolidPng("bg3.png", 640, 480, 0x204020);
    writeSolidPng("button.png", BUTTON_SIZE, BUTTON_SIZE, 0xffcc00);
    writeSolidPng("progress.png", 8, 8, 0x00ff00);
    writeSolidPng("track.png", 12, 300, 0x404040);
    writeSolidPng("knob.png", 12, 20, 0xc0c0c0);
    writeMask();
    // The count comes first, then five lines for each button: picture, left, top and the action
    // code twice. Action 2 has its middle at 45 and so gets 35 and 440.
    std::string buttons = std::to_string(BUTTON_COUNT) + "\n";
    for (int action = 1; action <= BUTTON_COUNT; ++action)
        buttons += "DATA/panels/button.png\n" + std::to_string(fixtureButtonX(action) - BUTTON_SIZE / 2) + "\n" +
                   std::to_string(FIXTURE_BUTTON_Y - BUTTON_SIZE / 2) + "\n" + std::to_string(action) + "\n" +
                   std::to_string(action) + "\n";
    // The values have no names and are told apart by their order alone, so a line added or dropped
    // here shifts the meaning of all that follow.
    writeFile("one.pan", "DATA/panels/bg1.png\n" + std::to_string(FIXTURE_TOP) + "\n" +
                             std::to_string(FIXTURE_BOTTOM) + "\n" + std::to_string(FIXTURE_TEXT_X) +
                             "\n1\nDATA/panels/progress.png\n600\n10\n0\n"  // progress bar
                             "1\n300\n10\n200\n24\n"                            // ALT box
                             "1\nDATA/panels/mask.gif\n" +
                             buttons +
                             "0\n"                                                    // no chains
                             "1\n620\n80\nDATA/panels/track.png\nDATA/panels/knob.png\n"  // scrollbar
                             "0\n");                                                  // no clock
    writeFile("two.pan", "DATA/panels/bg2.png\n20\n460\n10\n0\n0\n0\n0\n0\n0\n");
    writeFile("three.pan", "DATA/panels/bg3.png\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    // The order here numbers the panels from 0, so one.pan is the panel that the FIXTURE_
    // constants describe.
    writeFile("panels.txt", "DATA/panels/one.pan\nDATA/panels/two.pan\nDATA/panels/three.pan\n");
}

void writeArticles() {
    // One link for each kind of target, plus two special cases: a link to the article itself and a
    // panel link whose number is not a number.
    writeFile("index.art",
              "<#TITLE#>Index<#END#>Index of the fixture\n"
              "<#LINK:ART:DATA/arts/other.art#>other<#ENDL#>\n"
              "<#LINK:ART:DATA/arts/long.art:ALT:the long one#>long<#ENDL#>\n"
              "<#LINK:PAN:2#>panel two<#ENDL#>\n"
              "<#LINK:MSX:+SILENCE#>silence<#ENDL#>\n"
              "<#LINK:EXE:SUPERUNKNOWN#>effect<#ENDL#>\n"
              "<#LINK:EXE:GREATEST_TEXT_ON_THE_WORLD#>ideal<#ENDL#>\n"
              "<#LINK:EXE:doc.txt#>document<#ENDL#>\n"
              "<#LINK:PIX:DATA/pix/picture.png#>picture<#ENDL#>\n"
              "<#LINK:ART:DATA/arts/index.art#>itself<#ENDL#>\n"
              "<#LINK:PAN:x#>bad panel<#ENDL#>\n");
    writeFile("help.art", "<#TITLE#>Help<#END#>Help text\n<#LINK:ART:DATA/arts/other.art#>other<#ENDL#>\n");
    writeFile("mmenu.art", "<#TITLE#>Menu<#END#>Main menu\n");
    writeFile("other.art",
              "<#AUTHOR#>Ann Author<#END#><#TITLE#>Other<#END#><#KEYWORDS#>second<#END#>Another article\n"
              "a<#BOLD#>b<#NBOLD#>c\n"
              "<#LINK:ART:DATA/arts/index.art#>index<#ENDL#>\n");
    std::string lines = "<#TITLE#>Long<#END#><#SCROLL:1:1:1:1#>\n";
    // Sixty lines would fit the 400 rows of panel 0 only if each were under 7 pixels high, so the
    // article has to scroll to show its last link.
    for (int i = 0; i < 60; ++i) lines += "line " + std::to_string(i) + "\n";
    lines += "<#LINK:ART:DATA/arts/other.art#>other at the end<#ENDL#>\n";
    writeFile("long.art", lines);
}

void writeCoversAndPictures() {
    // The three covers are plain blue, red and green, so one pixel tells which of them is on the
    // screen.
    writeSolidPng("begcover.png", 640, 480, 0x0000ff);
    writeSolidPng("endcover.jpg", 640, 480, 0xff0000);  // told by its signature, not its name
    writeSolidPng("last_cover.png", 640, 480, 0x00ff00);
    writePatternPng("picture.png", 320, 200, 0x808000);
    writeSolidPng("search.png", 200, 40, 0x303030);
    std::vector<uint32_t> cursor(16 * 16, 0xffffff);
    writePng("cursor.png", 16, 16, cursor);
    std::vector<uint8_t> plasma(640 * 480);
    // The cast keeps the low 8 bits: at x 100, y 50 it is 1350 XOR 5000, whose low byte is 206.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) plasma[size_t(y) * 640 + x] = uint8_t((x * 7 + y * 13) ^ (x * y));
    writeGif("plasma.gif", 640, 480, plasma);
}

}  // namespace

// The middles run from 15 for action 1 to 495 for action 17.
int fixtureButtonX(int action) { return 15 + (action - 1) * BUTTON_PITCH; }

void writeFixtureMagazine() {
    writeFile("data.rs", "");
    writeFile("fixed.fnt", std::string(4096, '\x18'));
    // This form of copy_file throws when the source is missing, so the tests need the DejaVu font
    // installed at this path. Overwriting lets the magazine be written twice into one folder.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    writeFile("fonts.txt", "DATA/fonts/sans.ttf\n");
    writePanels();
    writeArticles();
    writeCoversAndPictures();
    writeFile("search.txt", "100 100 110 110\n");
    writeFile("search.lst", "DATA/arts/other.art\nDATA/arts/long.art\n");
    writeFile("iart.cfg", "640 FFFF00\n");
    writeFile("msx.txt", "1\n+SILENCE\n");
    writeFile("doc.txt", "a document\n");
}

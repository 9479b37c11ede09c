/*
 * Turns an article laid out at fixed pixel positions into flowing markup. Text lines that continue
 * one another become one paragraph, and pictures and horizontal rules are put between paragraphs
 * by their rows. The writer remembers how far down the article its output has come and expresses
 * each position as a margin from there, so every element written in the flow has to move that
 * mark. Link addresses, picture files and font families come from the caller's hooks, and link
 * texts are gathered on the way for the table of contents and the walk.
 */
#include "export/exportFlow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "article/Article.h"
#include "font/GlyphSet.h"

namespace {

constexpr int FIXED_FONT_SIZE = 13;  // px: a monospace face of this size is about eight pixels a letter

std::string px(int value) { return std::to_string(value) + "px"; }

// The mask leaves six digits, which with the # and the final zero fill the eight bytes exactly:
// 0x1200FF00 gives "#00FF00".
std::string hexColour(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

// Lists the article keeps newest first, in the order they were made.
template <typename T>
std::vector<const T*> inOrder(const T* head) {
    std::vector<const T*> items;
    for (const T* p = head; p; p = p->next) items.push_back(p);
    std::reverse(items.begin(), items.end());
    return items;
}

// Writes one article in a single pass over its lines. `flowBottom_` is the article row the output
// has reached; what changes it must run before marginAbove() is asked for the next element. run()
// moves the result out and is meant to be called once.
class FlowWriter {
public:
    FlowWriter(const Article& article, CodePageText& text, const FlowHooks& hooks)
        : article_(article), text_(text), hooks_(hooks) {}

    ArticleFlow run() {
        lines_ = inOrder(article_.lines);
        placements_ = inOrder(article_.placements);
        strokes_ = inOrder(article_.strokes);
        const TextLine* previous = nullptr;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const TextLine* line = lines_[i];
            // A line without runs is skipped and does not become `previous`, so the break of the
            // last line with text still decides how the next one joins.
            if (!line->runs) continue;
            if (previous && previous->breakKind != LINE_ENDS_HERE) {
                joinLine(*previous, *line);
            } else {
                // The order matters: the paragraph must be closed before pictures and rules, which
                // cannot stand inside it, and these must be written before openBlock() measures
                // its margin from where they end. A picture level with the middle of a block
                // therefore waits until the block is over.
                closeBlock();
                placeItemsAbove(line->y);
                openBlock(i);
            }
            writeRuns(*line);
            // Taken as a maximum, so a line that lies higher than the one before does not move the
            // mark back up.
            flowBottom_ = std::max<int64_t>(flowBottom_, int64_t(line->y) + line->height);
            previous = line;
        }
        closeBlock();
        // Writes what is left below the last line of text.
        placeItemsAbove(INT32_MAX);
        // A picture is still floating, so the end of the body is pushed under it.
        if (floatBottom_ > 0) flow_.body += "<div style=\"clear:left\"></div>\n";
        if (article_.altText && article_.altText[0]) {
            std::string chars;
            std::vector<int> colours;
            resolveAltEscapes(article_.altText, 0, chars, colours);
            flow_.title = text_.toUtf8(chars);
        }
        return std::move(flow_);
    }

private:
    // With the flow at row 100, an element at row 120 gets 20 pixels and one at row 90 gets none,
    // since it cannot go back up. The upper bound also keeps the value within an int.
    int marginAbove(int64_t top) const { return int(std::clamp<int64_t>(top - flowBottom_, 0, 10000)); }

    // The lines of one block: from `first` as long as the layout or a jump carried the writer's
    // line on.
    std::vector<const TextLine*> blockLines(size_t first) const {
        std::vector<const TextLine*> block{lines_[first]};
        // Follows the same rule as run(): the break kind of the last line with text decides, and
        // empty lines are passed over. The two must agree, because the style chosen here is for
        // the lines run() then joins.
        for (size_t i = first + 1; i < lines_.size() && block.back()->breakKind != LINE_ENDS_HERE; ++i)
            if (lines_[i]->runs) block.push_back(lines_[i]);
        return block;
    }

    void openBlock(size_t first) {
        const TextLine* line = lines_[first];
        std::vector<const TextLine*> block = blockLines(first);
        bool broken = false;
        int justify = 0;
        for (const TextLine* l : block) {
            // The layout itself broke this line, so the paragraph needs a width at which the
            // browser will break it again.
            if (l->breakKind == BROKEN_AT_SPACE || l->breakKind == BROKEN_IN_WORD) broken = true;
            for (const TextRun* r = l->runs; r; r = r->next) justify = std::max(justify, r->justifyMode);
        }
        blockX_ = line->x;
        // clearFloat() comes before marginAbove(), because it may move the flow's mark down to the
        // picture's bottom. For a picture ending at row 300 and text at row 310 the margin is then
        // 10.
        std::string style = clearFloat(line->x);
        style += "margin-top:" + px(marginAbove(line->y)) + ";margin-left:" + px(std::max(0, line->x));
        // The run's limit is a right edge, so the left margin is taken off: limit 600 at x 40
        // leaves 560 pixels. Blocks neither broken nor justified get no width.
        if (broken || justify) style += ";max-width:" + px(std::max(1, line->runs->limit - std::max(0, line->x)));
        if (justify) style += ";text-align:justify";
        if (justify == 2) style += ";text-justify:inter-character";
        const TextLine* last = block.back();
        // Justified text in CSS leaves its last line unstretched; this asks for the stretch when
        // the article's own last line was laid out to the full limit.
        if (last->needsJustify && last->width == last->runs->limit) style += ";text-align-last:justify";
        flow_.body += "<p style=\"" + style + "\">";
        blockOpen_ = true;
    }

    // A picture with text beside it floats; what starts left of its right edge goes under it (text
    // to its right stays beside it, however long it runs: the browser's lines are its own).
    std::string clearFloat(int x) {
        // With the float's right edge at 200, text at x 40 goes under the picture and text at x
        // 210 stays beside it.
        if (floatBottom_ <= 0 || x >= floatRight_) return {};
        flowBottom_ = std::max(flowBottom_, floatBottom_);
        floatBottom_ = 0;
        return "clear:left;";
    }

    // Whether a line of text begins beside the picture, to its right.
    template <typename B>
    bool textBeside(const B& box) const {
        // The rows are half open: a line that begins exactly at the picture's bottom is under it,
        // not beside it.
        for (const TextLine* l : lines_)
            if (l->runs && l->y >= box.top && l->y < box.bottom && l->x >= box.right) return true;
        return false;
    }

    void closeBlock() {
        if (!blockOpen_) return;
        flow_.body += "</p>\n";
        blockOpen_ = false;
    }

    // Replaces the break between two lines of one block. A break at a space becomes a space again,
    // and a break inside a word adds nothing, so its halves meet.
    void joinLine(const TextLine& previous, const TextLine& line) {
        if (previous.breakKind == BROKEN_AT_SPACE) {
            flow_.body += ' ';
        } else if (previous.breakKind == TEXT_MOVED_ON) {
            // Moved along its own row: the gap; elsewhere: a line of its own within the block.
            const int end = previous.x + previous.width;
            // A line that ended at 60 and goes on at 75 in the same row leaves a gap of 15, which
            // writeRuns() puts before its next text.
            if (line.y == previous.y && line.x > end) {
                pendingGap_ = line.x - end;
            } else {
                flow_.body += "<br/>";
                if (line.x > blockX_) pendingGap_ = line.x - blockX_;
            }
        }
    }

    // A null font means the fixed font. Bold and italic are passed on for TrueType fonts alone,
    // underline for bitmap fonts as well; a bitmap strip 20 pixels high becomes a size of 15.
    std::string runStyle(const TextRun& run) const {
        std::string style = "font-family:" + hooks_.familyOf(run.font);
        const GlyphSet* font = run.font;
        // TrueType sizes are points at the reader's 96 dots an inch, as CSS takes points; the
        // fixed font is eight pixels a letter; a bitmap font's letters fill most of its strip.
        if (!font)
            style += ";font-size:" + px(FIXED_FONT_SIZE);
        else if (font->isBitmap)
            style += ";font-size:" + px(std::max(1, font->stripHeight * 3 / 4));
        else
            style += ";font-size:" + std::to_string(std::max(1, font->pointHeight)) + "pt";
        style += ";color:" + hexColour(run.colour);
        if (font && !font->isBitmap) {
            if (font->bold) style += ";font-weight:bold";
            if (font->italic) style += ";font-style:italic";
        }
        if (font && font->underline) style += ";text-decoration:underline";
        return style;
    }

    void writeRuns(const TextLine& line) {
        int64_t end = line.x;
        bool first = true;
        for (const TextRun* r = line.runs; r; r = r->next) {
            // One pixel between runs is tolerated: after an end at 100, a run at 101 adds no gap
            // and one at 108 adds 8. The first run is left out, so that a gap set by joinLine()
            // survives.
            if (!first && r->x > end + 1) pendingGap_ = int(std::min<int64_t>(r->x - end, 10000));
            first = false;
            end = int64_t(r->x) + r->width;
            // A run without text writes nothing but has moved `end`, and a pending gap waits for
            // the next run that has text.
            if (!r->text[0]) continue;
            std::string style = runStyle(*r);
            if (pendingGap_ > 0) style += ";margin-left:" + px(pendingGap_);
            pendingGap_ = 0;
            const std::string chars = text_.toUtf8(r->text);
            std::string span = "<span style=\"" + style + "\">" + escapeMarkup(chars) + "</span>";
            if (r->isLink && r->link)
                span = linked(r->link->target, span, chars);
            else
                lastLinked_.clear();
            flow_.body += span;
        }
    }

    // Records the target with its text and wraps `inner` in an anchor. Runs "Read " and "more" in
    // a row to one target give the text "Read more"; a target met again later keeps its first
    // text. The target is recorded even when no address comes back, because the caller's walk
    // reads that list too.
    std::string linked(const char* target, const std::string& inner, const std::string& chars) {
        auto known = std::find_if(flow_.linkTexts.begin(), flow_.linkTexts.end(),
                                  [&](const auto& entry) { return entry.first == target; });
        if (known == flow_.linkTexts.end())
            flow_.linkTexts.push_back({target, chars});
        else if (known == flow_.linkTexts.end() - 1 && lastLinked_ == target)
            known->second += chars;  // the next run of the same link
        lastLinked_ = target;
        const std::string href = hooks_.hrefOf(target);
        if (href.empty()) return inner;
        std::string title = altTextOf(target);
        std::string a = "<a href=\"" + escapeMarkup(href) + "\"";
        if (!title.empty()) a += " title=\"" + escapeMarkup(text_.toUtf8(title)) + "\"";
        return a + ">" + inner + "</a>";
    }

    // Pictures and rules placed above `top` that are not written yet, in the order they were made.
    void placeItemsAbove(int64_t top) {
        // Merges the two lists by row, a picture going before a rule at the same height. Each turn
        // moves at least one of the two positions on, so the loop ends.
        for (;;) {
            const bool picture = nextPlacement_ < placements_.size() && placements_[nextPlacement_]->y <= top;
            const bool stroke =
                nextStroke_ < strokes_.size() && std::min(strokes_[nextStroke_]->y1, strokes_[nextStroke_]->y2) <= top;
            if (picture && (!stroke || placements_[nextPlacement_]->y <= strokes_[nextStroke_]->y1))
                writePictures(top);
            else if (stroke)
                writeStroke(*strokes_[nextStroke_++]);
            else
                return;
        }
    }

    // Edges in the article's pixels, 64 bits wide so that position plus size cannot overflow;
    // right and bottom lie just outside.
    struct Box {
        int64_t left, top, right, bottom;
    };

    static Box boxOf(const PicturePlacement& p) {
        return {p.x, p.y, int64_t(p.x) + p.basePix->width, int64_t(p.y) + p.basePix->height};
    }

    std::string pictureMarkup(const PicturePlacement& p) {
        const Pix& pix = *p.basePix;
        std::string img = "<img src=\"" + escapeMarkup(hooks_.pictureFile(&pix)) + "\" alt=\"" +
                          escapeMarkup(hooks_.altOf(p)) + "\" width=\"" + std::to_string(pix.width) + "\" height=\"" +
                          std::to_string(pix.height) + "\"/>";
        // The picture's alternative text stands in as the link's text, so a link shown just as a
        // picture still has a name in the table of contents.
        if (p.isLink) {
            for (const LinkTarget* l = article_.links; l; l = l->next)
                if (l->id == p.linkId) img = linked(l->target, img, hooks_.altOf(p));
        }
        return img;
    }

    // The next pictures above `top` that share rows, as one box: each at its place within it, one
    // over another where the article lays them so.
    void writePictures(int64_t top) {
        std::vector<const PicturePlacement*> group{placements_[nextPlacement_++]};
        Box box = boxOf(*group[0]);
        // The box grows with each picture taken in, so overlaps chain: rows 0 to 100, 80 to 150
        // and 140 to 200 become one box from 0 to 200.
        while (nextPlacement_ < placements_.size() && placements_[nextPlacement_]->y <= top &&
               placements_[nextPlacement_]->y < box.bottom) {
            const PicturePlacement* p = placements_[nextPlacement_++];
            const Box b = boxOf(*p);
            box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                   std::max(box.bottom, b.bottom)};
            group.push_back(p);
        }
        std::string inner;
        if (group.size() == 1) {
            inner = pictureMarkup(*group[0]);
        } else {
            // The reader draws the newest placement first: the older ones lie over it.
            for (auto p = group.rbegin(); p != group.rend(); ++p)
                inner += "<div style=\"position:absolute;left:" + px(int((*p)->x - box.left)) +
                         ";top:" + px(int((*p)->y - box.top)) + "\">" + pictureMarkup(**p) + "</div>";
        }
        // Clears before measuring the margin, for the same reason as in openBlock().
        std::string style = clearFloat(int(box.left));
        style += "margin-top:" + px(marginAbove(box.top)) + ";margin-left:" + px(int(std::max<int64_t>(0, box.left)));
        if (group.size() > 1)
            style += ";position:relative;width:" + px(int(box.right - box.left)) +
                     ";height:" + px(int(box.bottom - box.top));
        // One picture floats at a time. The flow's mark stays where it is, so the text beside the
        // picture gets its margin from the same row as the picture did.
        if (floatBottom_ <= 0 && textBeside(box)) {
            // Out of the flow: the text beside it is placed from where the flow stands.
            flow_.body += "<div class=\"picture\" style=\"" + style + ";float:left\">" + inner + "</div>\n";
            floatRight_ = int(box.right);
            floatBottom_ = box.bottom;
            return;
        }
        flow_.body += "<div class=\"picture\" style=\"" + style + "\">" + inner + "</div>\n";
        flowBottom_ = std::max(flowBottom_, box.bottom);
    }

    void writeStroke(const LineStroke& s) {
        // Lines that slant or stand upright have no counterpart here and are just counted for the
        // report.
        if (s.y1 != s.y2) {
            ++flow_.strokesLeftOut;
            return;
        }
        // The ends may come in either order: from 300 to 100 gives left 100 and width 200. A line
        // of no length is still one pixel wide.
        const int left = std::min(s.x1, s.x2), width = std::max(1, std::abs(s.x2 - s.x1));
        // Called in a statement of its own because it can move the flow's mark, which
        // marginAbove() reads below.
        const std::string clear = clearFloat(left);
        flow_.body += "<hr style=\"" + clear + "margin-top:" + px(marginAbove(s.y1)) +
                      ";margin-left:" + px(std::max(0, left)) + ";width:" + px(width) +
                      ";color:" + hexColour(uint32_t(s.colour)) + ";background-color:" + hexColour(uint32_t(s.colour)) +
                      "\"/>\n";
        flowBottom_ = std::max<int64_t>(flowBottom_, int64_t(s.y1) + 1);
    }

    const Article& article_;
    CodePageText& text_;
    const FlowHooks& hooks_;
    std::vector<const TextLine*> lines_;
    std::vector<const PicturePlacement*> placements_;
    std::vector<const LineStroke*> strokes_;
    size_t nextPlacement_ = 0;
    size_t nextStroke_ = 0;
    // The article row the written flow has reached; a floating picture does not move it until text
    // is put under that picture.
    int64_t flowBottom_ = 0;
    int64_t floatBottom_ = 0;  // while a picture floats: its bottom
    int floatRight_ = 0;
    // The open block's left edge, from which lines moved to another row are indented.
    int blockX_ = 0;
    bool blockOpen_ = false;
    // Pixels to leave before the next run with text, which uses them up.
    int pendingGap_ = 0;
    std::string lastLinked_;
    ArticleFlow flow_;
};

}  // namespace

// The writer keeps references to its arguments and lives just for this call.
ArticleFlow convertArticle(const Article& article, CodePageText& text, const FlowHooks& hooks) {
    return FlowWriter(article, text, hooks).run();
}

std::string altTextOf(const char* target) {
    const char* alt = std::strstr(target, ":ALT:");
    // "ART:news:ALT:Read it" gives "Read it"; a target without the mark, or with nothing after it,
    // gives an empty string. The result is still in the article's code page, so callers convert
    // it.
    if (!alt || !alt[5]) return {};
    std::string chars;
    std::vector<int> colours;
    resolveAltEscapes(alt + 5, 0, chars, colours);
    return chars;
}

// The conversion of the whole magazine: the walk over the articles, their documents, and the
// pictures, fonts and documents they use.
#include "export/exportBook.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "article/Article.h"
#include "articleWalk.h"
#include "checkGuard.h"
#include "export/MappedFile.h"
#include "export/exportFlow.h"
#include "export/exportPictures.h"
#include "export/exportStyles.h"
#include "resfs/LockedPath.h"
#include "search/searchIndex.h"

namespace {

constexpr const char* WINDOW_CAPTION = "Quillwort#4";  // the reader's window caption
// EXE: parameters that stand for pages of the reader itself and not for files. hrefOf() sends
// links to them past the document check, keeps them as text and counts them under a reason of
// their own.
constexpr const char* IDEAL_PAGE = "GREATEST_TEXT_ON_THE_WORLD";
constexpr const char* QUIET_ROOM = "SUPERUNKNOWN";

// Cuts at the last dot, so "a.b.txt" gives "a.b"; a name with no dot comes back whole, because
// substr() then gets npos as its length.
std::string withoutExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

// The article names the reader starts from besides the index: help, the main menu, the search
// list. They join the walk after the index's own links, so that the book's order begins as the
// index's table of contents does.
Status addOtherRoots(ArticleWalk<int>& walk) {
    // Help joins the walk unconditionally, but the menu only when its file can be read: an article
    // that fails to open ends the whole export with its error.
    walk.add(HELP_ARTICLE, 0);
    std::string bytes;
    if (readDataFile(MENU_ARTICLE, bytes)) walk.add(MENU_ARTICLE, 0);
    // The status is kept aside until the index has been freed, so that freeIndex() also runs when
    // building failed. The names are copied first because the entries go with the index.
    Status status = Search::buildIndex();
    std::vector<std::string> listed;
    for (SearchEntry* e = searchState().entries; e; e = e->next) listed.push_back(e->name);
    Search::freeIndex();
    KW_TRY(std::move(status));
    // Added from the end of the linked list to its head.
    for (auto name = listed.rbegin(); name != listed.rend(); ++name) walk.add(*name, 0);
    return {};
}

// Two 64-bit hashes of the bytes, eight at a time, as a name-based UUID (version 8, the RFC 9562
// variant): the same bytes give the same identifier.
std::string uuidOf(std::string_view bytes) {
    // The two hashes start from different seeds and use different multipliers, so that the halves
    // of the identifier differ for the same input. The length goes into the first seed.
    uint64_t a = 0x9e3779b97f4a7c15ull ^ bytes.size(), b = 0xc2b2ae3d27d4eb4full;
    auto mix = [](uint64_t h, uint64_t word, uint64_t multiplier) {
        h ^= word * multiplier;
        h = (h << 31) | (h >> 33);
        return h * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull;
    };
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word;
        // memcpy because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + at, 8);
        a = mix(a, word, 0x87c37b91114253d5ull);
        b = mix(b, word, 0x4cf5ad432745937full);
    }
    // The last bytes that fill no whole word, seven at most, go in one by one: 19 bytes make two
    // words and three single steps.
    for (; at < bytes.size(); ++at) {
        a = mix(a, static_cast<unsigned char>(bytes[at]), 0x87c37b91114253d5ull);
        b = mix(b, static_cast<unsigned char>(bytes[at]), 0x4cf5ad432745937full);
    }
    // Lets the second half depend on the finished first half as well.
    b = mix(b, a, 0x87c37b91114253d5ull);
    unsigned char u[16];
    for (int i = 0; i < 8; ++i) {
        u[i] = static_cast<unsigned char>(a >> (56 - 8 * i));
        u[8 + i] = static_cast<unsigned char>(b >> (56 - 8 * i));
    }
    // The high four bits of byte 6 become the version and the top two bits of byte 8 the variant:
    // 0x3C turns into 0x8C, and 0xFF into 0xBF. This has to come after the hashes are laid out,
    // which fill these bits too.
    u[6] = static_cast<unsigned char>((u[6] & 0x0F) | 0x80);
    u[8] = static_cast<unsigned char>((u[8] & 0x3F) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", u[0], u[1],
                  u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
    return std::string("urn:uuid:") + text;
}

// The time the book says it was made: SOURCE_DATE_EPOCH when set, else the archive's (or, for a
// magazine of loose files, the index's) modification time, so that the same magazine gives the
// same book.
std::string modifiedTime() {
    // Stays 0 when no source below gives a time, and the book then says 1970-01-01T00:00:00Z.
    time_t when = 0;
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    struct stat info {};
    // A variable that is set but empty counts as not set. An empty data.rs is passed over just as
    // run() passes over it for the identifier, so both then turn to the loose files. The lock
    // taken in the last condition lives to the end of the if statement and so covers the stat()
    // call.
    if (epoch && *epoch)
        when = static_cast<time_t>(std::strtoll(epoch, nullptr, 10));
    else if (stat("data.rs", &info) == 0 && info.st_size > 0)
        when = info.st_mtime;
    else if (Expected<LockedPath> index = LockedPath::lock(INDEX_ARTICLE);
             index.ok() && stat(index->path(), &info) == 0)
        when = info.st_mtime;
    // Broken down as UTC, since the text ends in Z; local time would make the same magazine differ
    // between time zones.
    struct tm utc {};
    gmtime_r(&when, &utc);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A document of the magazine that an EXE: link may hand to the desktop: a relative path inside
// the magazine's folder to a regular file. Anything else stays text.
bool isMagazineDocument(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    // Looks at each part between slashes, so "docs/../x" is refused while "docs/a..b" passes. The
    // condition is <= so that the part after the last slash is examined too; the step past the end
    // then stops the loop.
    for (size_t at = 0; at <= path.size();) {
        size_t end = std::min(path.find('/', at), path.size());
        if (path.compare(at, end - at, "..") == 0) return false;
        at = end + 1;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Builds one Book from the walk. Paths are given out on demand: a link may name an article that is
// not converted yet, and convert() later gets the same path from documentPath(). run() moves the
// book out, so an object serves for a single run.
class BookMaker {
public:
    explicit BookMaker(const ExportOptions& options, CodePageText text) : options_(options), text_(std::move(text)) {}

    // Converts articles until the walk has none left, then fills in what depends on the whole of
    // them: identifier, title, styles, pictures and report. The first error ends the run and no
    // book is returned.
    Expected<Book> run() {
        book_.lang = options_.lang;
        ArticleWalk<int> walk;
        walk.add(INDEX_ARTICLE, 0);
        // The archive names the book; a magazine of loose files, its articles.
        const MappedFile archive("data.rs");
        std::string hashed;
        // With no archive bytes to hash, convert() collects the articles' own bytes in `hashed`,
        // in walk order, and the identifier comes from those.
        hashArticles_ = archive.bytes().empty();
        for (ArticleWalk<int>::Pending next; walk.next(next);) {
            KW_TRY(convert(next.name, walk, hashed));
            // True just once, after the index article, which was added first. By then its links
            // are in the walk, so the other roots queue up behind them.
            if (articles_ == 1) KW_TRY(addOtherRoots(walk));
        }
        book_.identifier = uuidOf(hashArticles_ ? std::string_view(hashed) : archive.bytes());
        book_.modified = modifiedTime();
        // The first article's title serves as the book's; the caption steps in when that article
        // has none.
        if (book_.title.empty()) book_.title = text_.toUtf8(WINDOW_CAPTION);
        // Styles and pictures are finished after the walk, because converting any article may
        // still ask them for a font family or a picture.
        KW_TRY(styles_.finish(book_));
        pictures_.finish(book_);
        // Picture pages were held apart during the walk so that they follow the last article here.
        for (BookDocument& d : pictureDocuments_) book_.documents.push_back(std::move(d));
        book_.report.articles = articles_;
        // Read after the last conversion of text, so that the count takes in titles and
        // alternative texts too.
        book_.report.unmappedBytes = text_.unmapped();
        // Gives lines such as "2 MSX: links (tunes) kept as text", sorted by reason because the
        // map is.
        for (const auto& [kind, count] : leftOut_) book_.report.leftOut.push_back(std::to_string(count) + " " + kind);
        return std::move(book_);
    }

private:
    // Gives an article its path in the book, the same one for each later call. convert() asks for
    // the index article before any link is looked at, so the index finds the map empty and gets
    // the plain "index"; another article of that name becomes "index-article". "nav" is changed
    // because the EPUB's navigation document is nav.xhtml.
    std::string documentPath(const std::string& name) {
        auto known = articlePaths_.find(name);
        if (known != articlePaths_.end()) return known->second;
        const std::string extension = options_.packaging == Packaging::EPUB ? ".xhtml" : ".html";
        std::string path = fnamecmp(name.c_str(), INDEX_ARTICLE) == 0 ? "index" : withoutExtension(bookFileName(name));
        if (path == "index" && !articlePaths_.empty()) path = "index-article";
        if (path == "nav" || path == "style") path += "-article";
        std::string unique = path + extension;
        // A second article that comes out as "help.xhtml" becomes "help-2.xhtml", a third
        // "help-3.xhtml".
        for (int n = 2; takenPaths_.count(unique); ++n) unique = path + "-" + std::to_string(n) + extension;
        takenPaths_.insert(unique);
        articlePaths_.emplace(name, unique);
        return unique;
    }

    // Counts each link target once, however many runs and articles show it.
    void leaveOut(const std::string& why, const char* target) {
        if (leftOutTargets_.insert(why + '\n' + target).second) ++leftOut_[why];
    }

    // Returns the path a link leads to in the book, or an empty string when the link is to stay
    // plain text; linked() in exportFlow.cpp relies on that. Each empty result is first noted
    // through leaveOut().
    std::string hrefOf(const char* target) {
        // strnlen() keeps a target shorter than four characters from being read past its end.
        const std::string kind(target, strnlen(target, 4));
        const std::string param = linkParamOf(target);
        if (kind == "ART:") return documentPath(param);
        if (kind == "PIX:") return picturePage(param);
        if (kind == "EXE:" && param != IDEAL_PAGE && param != QUIET_ROOM) {
            if (!isMagazineDocument(param)) {
                leaveOut("EXE: links to no file inside the magazine's folder kept as text", target);
            } else if (options_.packaging == Packaging::EPUB) {
                leaveOut("EXE: links to documents kept as text (a book cannot hand a file to the desktop)", target);
            } else {
                return pictures_.document(param, book_.report);
            }
            return {};
        }
        if (kind == "EXE:")
            leaveOut("EXE: links to the reader's own pages kept as text", target);
        else if (kind == "MSX:")
            leaveOut("MSX: links (tunes) kept as text", target);
        else if (kind == "PAN:")
            leaveOut("PAN: links (panels) kept as text", target);
        else
            leaveOut("links of no kind the reader follows kept as text", target);
        return {};
    }

    // The page that shows a PIX: picture as the reader shows it.
    std::string picturePage(const std::string& name) {
        // The path is handed out at once, but the page itself is made by writePicturePages() when
        // the article is done. A name enters the pending list once, since later links to it return
        // here.
        auto known = picturePages_.find(name);
        if (known != picturePages_.end()) return known->second;
        const std::string extension = options_.packaging == Packaging::EPUB ? ".xhtml" : ".html";
        std::string path = "picture-" + withoutExtension(bookFileName(name)) + extension;
        for (int n = 2; takenPaths_.count(path); ++n)
            path = "picture-" + withoutExtension(bookFileName(name)) + "-" + std::to_string(n) + extension;
        takenPaths_.insert(path);
        picturePages_.emplace(name, path);
        pendingPictures_.push_back(name);
        return path;
    }

    // Makes the pages for the PIX: links met since the last call; clearing the list at the end
    // keeps a page from being made twice.
    Status writePicturePages() {
        for (const std::string& name : pendingPictures_) {
            Expected<std::string> file = pictures_.fullScreen(name);
            if (!file.ok()) return file.takeError();
            const std::string alt = escapeMarkup(text_.toUtf8(pictureAltFromName(name)));
            // The title goes in unescaped, because the document wrappers escape it, while the
            // alternative text was escaped above as part of finished markup.
            pictureDocuments_.push_back(
                {picturePages_[name], text_.toUtf8(pictureAltFromName(name)),
                 "<div class=\"picture\"><img src=\"" + escapeMarkup(*file) + "\" alt=\"" + alt + "\"/></div>\n",
                 name});
        }
        pendingPictures_.clear();
        return {};
    }

    // Converts one article: opens it, turns its layout into markup through the hooks, stores the
    // document, feeds its links to the walk, closes it and makes the picture pages it asked for.
    Status convert(const std::string& name, ArticleWalk<int>& walk, std::string& hashed) {
        if (hashArticles_) {
            std::string source;
            readDataFile(name, source);
            hashed += source;
        }
        Expected<std::unique_ptr<Article>> opened = Article::open(name.c_str(), 0);
        if (!opened.ok()) return opened.takeError();
        const Article& article = **opened;
        std::string path = documentPath(name);
        FlowHooks hooks;
        // The hooks refer to `article` and other locals, so they must not be called once the
        // article is closed below.
        hooks.hrefOf = [&](const char* target) { return hrefOf(target); };
        // The flow knows a picture by its Pix alone; the owning list entry, which has the name, is
        // found by comparing addresses.
        hooks.pictureFile = [&](const Pix* pix) -> std::string {
            for (const ArticlePicture* p = article.pictures; p; p = p->next)
                if (&p->pix == pix) return pictures_.placed(p->name, p->pix);
            return {};
        };
        // Tries the link's own :ALT: text, then the picture's name, then a fixed word, so a
        // picture found nowhere still gets a text.
        hooks.altOf = [&](const PicturePlacement& p) {
            for (const LinkTarget* l = article.links; p.isLink && l; l = l->next)
                if (l->id == p.linkId && !altTextOf(l->target).empty()) return text_.toUtf8(altTextOf(l->target));
            for (const ArticlePicture* a = article.pictures; a; a = a->next)
                if (&a->pix == p.basePix) return text_.toUtf8(pictureAltFromName(a->name));
            return std::string("picture");
        };
        hooks.familyOf = [&](const GlyphSet* font) { return styles_.familyOf(article, font, book_.report); };
        ArticleFlow flow = convertArticle(article, text_, hooks);
        // Counts each line, where leaveOut() counts distinct targets.
        if (flow.strokesLeftOut > 0) leftOut_["drawn lines that are not horizontal rules"] += flow.strokesLeftOut;
        // The first document is the index article: it gives the book its title and its table of
        // contents. `listed` starts with the index's own path, so a link to itself makes no entry,
        // and an article linked twice keeps the first text.
        if (book_.documents.empty()) {
            book_.title = flow.title;
            std::set<std::string> listed{path};
            for (const auto& [target, linkText] : flow.linkTexts) {
                if (std::strncmp(target.c_str(), "ART:", 4) != 0) continue;
                const std::string linked = documentPath(linkParamOf(target.c_str()));
                if (listed.insert(linked).second) book_.nav.push_back({linked, linkText});
            }
        }
        const std::string title = flow.title.empty() ? text_.toUtf8(bookFileName(name)) : flow.title;
        book_.documents.push_back({path, title, std::move(flow.body), name});
        ++articles_;
        // Breadth-first in the order of first mention: the links as they are read, then any whose
        // text shows nothing.
        for (const auto& link : flow.linkTexts) walk.follow(link.first.c_str(), name, 0);
        for (const LinkTarget* l = article.links; l; l = l->next) walk.follow(l->target, name, 0);
        // Closes the article; `article`, its links and the hooks are dead from here on.
        opened->reset();
        return writePicturePages();
    }

    // A reference: the caller's options must outlive the maker.
    const ExportOptions& options_;
    CodePageText text_;
    BookPictures pictures_;
    BookStyles styles_;
    Book book_;
    int articles_ = 0;
    bool hashArticles_ = false;
    std::map<std::string, std::string, FileNameLess> articlePaths_;
    std::map<std::string, std::string, FileNameLess> picturePages_;
    // Holds file names with their extension, shared by articles and picture pages so that the two
    // cannot collide.
    std::set<std::string> takenPaths_;
    std::vector<std::string> pendingPictures_;
    std::vector<BookDocument> pictureDocuments_;
    std::map<std::string, int> leftOut_;  // by why, the distinct targets
    std::set<std::string> leftOutTargets_;
};

}  // namespace

// Opens the code page before anything else, so an unknown encoding fails before any article is
// read.
Expected<Book> convertMagazine(const ExportOptions& options) {
    Expected<CodePageText> text = CodePageText::open(options.encoding);
    if (!text.ok()) return text.takeError();
    return BookMaker(options, std::move(*text)).run();
}

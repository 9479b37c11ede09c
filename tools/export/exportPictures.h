// The pictures and documents of the book: each file once, however many articles use it. A picture
// keeps the reader's look: black, the reader's transparent key, becomes transparent (PNG with
// alpha); a JPEG file, or a PNG file without transparency or colour-space chunks, in which
// nothing is keyed stays the same file; a scrolling picture is its still first frame.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "articleWalk.h"
#include "base/Error.h"
#include "export/exportBook.h"
#include "gfx/gfx.h"

// A file name for the book from a DATA/ name or path: its last component in lower case (names are
// one file whatever their case), of letters, digits, '.', '-' and '_' only.
std::string bookFileName(const std::string& name);

// The bytes of a file of the magazine's folder (not a DATA/ name); false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

// The alt text a picture gets from its file name: the name without folder and extension, with
// '_' and '-' as spaces.
std::string pictureAltFromName(const std::string& name);

class BookPictures {
public:
    // The book path of a picture an article placed: `name` as the article named it ("file" or
    // "file*speedX*speedY"), `pix` as the reader loaded it.
    std::string placed(const std::string& name, const Pix& pix);
    // The book path of a PIX: picture, loaded as the reader loads it: the error of loadPix.
    Expected<std::string> fullScreen(const std::string& name);
    // The book path of a document of the magazine's folder (checked by the caller).
    std::string document(const std::string& path, ExportReport& report);
    // Moves the files into the book and counts them in its report.
    void finish(Book& book);

private:
    // `original`: the file's bytes when already read, else empty.
    std::string add(const std::string& base, const Pix& pix, std::string original = {});
    std::string uniquePath(const std::string& folder, const std::string& name);

    std::map<std::string, std::string, FileNameLess> paths_;  // by base DATA/ name
    std::map<std::string, std::string> documents_;
    std::set<std::string> taken_;
    std::vector<BookFile> files_;
    int pictures_ = 0;
};

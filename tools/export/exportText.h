// The export's text: the magazine's 8-bit code page to UTF-8, and text made safe for XML and HTML.
#pragma once
#include <array>
#include <string>

#include "base/Error.h"

// Every byte of one 8-bit code page as UTF-8, looked up once with iconv. A byte the code page has
// no character for becomes U+FFFD and is counted.
class CodePageText {
public:
    // The table for the iconv encoding `name`; "Unknown encoding [name] !" when iconv has none.
    static Expected<CodePageText> open(const std::string& name);

    // The bytes as UTF-8; every byte without a character adds one to unmapped().
    std::string toUtf8(const std::string& bytes);
    int unmapped() const { return unmapped_; }

private:
    std::array<std::string, 256> chars_;  // empty: no character
    int unmapped_ = 0;
};

// The text with &, <, > and " as references, so that it stands in element content and in quoted
// attribute values of both XHTML and HTML; characters XML forbids (the C0 controls but TAB, CR,
// LF) and DEL become U+FFFD.
std::string escapeMarkup(const std::string& utf8);

/*
 * Turns 8-bit text into UTF-8 through a table of 256 strings, and escapes UTF-8 text for markup.
 * The table is filled once when opened, one iconv call for each byte value, so converting text
 * later is only a lookup. Conversion comes before escaping, which expects UTF-8.
 */
#include "export/exportText.h"

#include <iconv.h>

namespace {

constexpr const char* REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// iconv's handle, closed on every way out.
class IconvHandle {
public:
    explicit IconvHandle(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
    ~IconvHandle() {
        if (ok()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    // One byte alone; empty when the code page has no character for it.
    std::string convert(unsigned char byte) {
        // Puts the handle back in its initial state, so that nothing left by the byte before
        // changes this one's result.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(byte)};
        char out[16];
        char* inAt = in;
        char* outAt = out;
        size_t inLeft = 1, outLeft = sizeof out;
        if (iconv(handle_, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1) || inLeft != 0) return {};
        // Built from two pointers, so byte 0 can give a string of length one; an empty string is
        // kept for "no character".
        return std::string(out, outAt);
    }

private:
    iconv_t handle_;
};

}  // namespace

Expected<CodePageText> CodePageText::open(const std::string& name) {
    IconvHandle handle(name);
    if (!handle.ok()) return KW_ERROR("Unknown encoding [%s] !", name.c_str());
    CodePageText table;
    for (int byte = 0; byte < 256; ++byte) table.chars_[byte] = handle.convert(static_cast<unsigned char>(byte));
    return table;
}

std::string CodePageText::toUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char byte : bytes) {
        const std::string& c = chars_[byte];
        if (c.empty()) {
            out += REPLACEMENT;
            ++unmapped_;
        } else {
            out += c;
        }
    }
    return out;
}

std::string escapeMarkup(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 16);
    for (unsigned char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8 characters
                // whole: each of their bytes lies in that range, so none can match a case above.
                if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
                    out += REPLACEMENT;
                else
                    out += static_cast<char>(c);
        }
    }
    return out;
}

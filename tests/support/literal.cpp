/*
 * Puts a backslash before each regular-expression metacharacter, so "a.b" becomes "a\.b".
 */
#include "support/literal.h"

std::string literal(const std::string& message) {
    std::string out;
    for (char c : message) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

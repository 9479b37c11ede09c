// Death tests match messages as regular expressions; this quotes a message to match it as it is.
#pragma once
#include <string>

std::string literal(const std::string& message);

// The magazine's tunes, written as four-channel tracker modules.
#pragma once
#include <string>

// Writes the four tunes into the magazine folder `folder` ("DATA/msx").
void makeTunes(const std::string& folder);

// The program's own global operator new / delete count the blocks alive, so that the end of a
// run can report what was never deleted.
#pragma once

// Blocks handed out by operator new and not yet deleted.
int liveNewCount();

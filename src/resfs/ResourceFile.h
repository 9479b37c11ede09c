// The file-access layer: hands out DATA/ names as paths of ordinary files, extracting archive
// entries of data.rs into temporary files that are deleted again on unlock or close.
#pragma once
#include "base/Error.h"

class ResourceFile {
public:
    // Returns the path to open for `name`, or the error that kept it from being handed out: the
    // archive's ("Cannot open resource file !", "Broken resource file !", "Read error !",
    // "HUFF broken !", "Write error !"), "Out of memory !" or "Cannot save temporary file ! (On
    // C:\ or in current dir)". A failed lock leaves no temporary file and holds no lock; when the
    // directory could not be read the layer stays closed and the next lock reads it again.
    static Expected<const char*> lock(const char* name);
    // Gives back a path that lock returned; deletes it when it was a temporary file. An unknown
    // path is a logged warning. Giving a path back after close() breaks the layer's contract and
    // is the fatal stop "Resource closed !" (this is called from destructors, which cannot hand
    // an error on).
    static void unlock(const char* path);
    // Deletes every temporary file still locked and forgets the directory.
    static void close();

    // Whether the directory of data.rs is loaded.
    static bool isOpen();
    // The number the next temporary file gets (tmp_N); it only ever grows during a run.
    static int temporaryCounter();
    // For tests: closes the layer and starts the temporary-file numbering at 0 again, as at
    // program start.
    static void resetForTests();
};

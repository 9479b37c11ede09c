// The file-access layer: hands out DATA/ names as paths of ordinary files, extracting archive
// entries of data.rs into temporary files that are deleted again on unlock or close.
#pragma once
#include "base/Error.h"

class ResourceFile {
public:
    // Returns the path to open for `name`, or the error that kept it from being handed out.
    static Expected<const char*> lock(const char* name);
    // Gives back a path that lock returned; deletes it when it was a temporary file.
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

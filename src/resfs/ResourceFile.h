// The file-access layer: hands out DATA/ names as paths of ordinary files, extracting archive
// entries of data.rs into temporary files that are deleted again on unlock or close. A folder
// without data.rs that holds a DATA/ tree (an editor's unpacked magazine) is read as if that tree
// were packed: its files stand for the archive's entries.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "base/Error.h"

// Each run keeps its temporary files in a folder of its own, this prefix and the run's pid, in the
// current directory or else in the system's temporary folder. The first lock of a run deletes
// the folders of runs no longer alive, when they hold nothing but tmp_ files.
constexpr const char* TEMPORARY_FOLDER_PREFIX = ".quillwort-tmp-";

class ResourceFile {
public:
    // Returns the path to open for `name`: an archive entry extracted to a temporary file, else
    // (without data.rs) the DATA/ tree's file of that name, else the bare file name in the current
    // folder. Or the error that kept it from being handed out: the
    // archive's ("Cannot open resource file !", "Broken resource file !", "Read error !",
    // "HUFF broken !", "Write error !"), "Out of memory !" or "Cannot save temporary file ! (On
    // C:\ or in current dir)". A temporary file that cannot be written for lack of space is
    // deleted and made again in the system's temporary folder. A failed lock leaves no temporary
    // file and holds no lock; when the directory could not be read the layer stays closed and the
    // next lock reads it again.
    static Expected<const char*> lock(const char* name);
    // The bytes lock would hand out for `name`, read into `bytes` (which they replace): an archive
    // entry straight from the archive, without a temporary file. The errors of lock, or "Read
    // error !" when the file it hands out cannot be read; `bytes` is then empty.
    static Status read(const char* name, std::string& bytes);
    // The same for a file about to be written: a name the archive lacks is the path where the
    // reader writes (resfs/writeFolder.h), the bare name in a writable magazine folder.
    static Expected<const char*> lockForWriting(const char* name);
    // Gives back a path that lock returned; deletes it when it was a temporary file. An unknown
    // path is a logged warning. Giving a path back after close() breaks the layer's contract and
    // is the fatal stop "Resource closed !" (this is called from destructors, which cannot hand
    // an error on).
    static void unlock(const char* path);
    // Deletes every temporary file still locked, and the run's folder when it is then empty, and
    // forgets the directory.
    static void close();

    // Whether the directory of data.rs (or the DATA/ tree standing for it) is in use.
    static bool isOpen();
    // Whether the current folder is read as an unpacked magazine: no data.rs at all, and a DATA/
    // folder (any letter case). A data.rs that exists but cannot be read is no such folder.
    static bool readsSourceTree();
    // The number the next temporary file gets (tmp_N); it only ever grows during a run.
    static int temporaryCounter();
    // For tests: every write of an extracted file goes through `write` (empty: ::write), which
    // returns what ::write would and sets errno.
    static void setWriteForTests(std::function<ssize_t(int fd, const void* bytes, size_t size)> write);
    // For tests: closes the layer and starts the temporary-file numbering at 0 again, and the next
    // lock removes ended runs' folders, as at program start.
    static void resetForTests();
};

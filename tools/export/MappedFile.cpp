/*
 * Maps a non-empty regular file read-only for the object's lifetime; on any failure the members
 * keep their empty defaults.
 */
#include "export/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // mmap reports failure as MAP_FAILED, not null, so data_ is set only here and the
        // destructor can test it against null.
        if (data != MAP_FAILED) {
            data_ = data;
            size_ = size_t(info.st_size);
        }
    }
    close(fd);  // the mapping keeps the file's pages
}

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

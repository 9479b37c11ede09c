// The program's own global operator new / delete count the blocks alive, so that the end of a
// run can report what was never deleted.
#pragma once

// Blocks handed out by operator new and not yet deleted.
int liveNewCount();
// Blocks handed out by operator new since the start (benchmarks check that a frame makes none).
long totalNewCount();

// While one of these lives, blocks allocated on this thread belong to the media layer (the
// window system's driver libraries it loads keep C++ objects of their own until the process
// ends): they stay out of the count, and so does their later delete.
class UncountedNews {
public:
    UncountedNews();
    ~UncountedNews();
    UncountedNews(const UncountedNews&) = delete;
    UncountedNews& operator=(const UncountedNews&) = delete;
};

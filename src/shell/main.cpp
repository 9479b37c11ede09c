// The reader's entry: quillwort [--scale N|auto] [MAGAZINE].
#include "shell/reader.h"

int main(int argc, char** argv) {
    ReaderOptions options;
    if (!readReaderArguments(argc, argv, options)) return 2;
    if (options.answered) return 0;
    if (!enterMagazine(options, "/proc/self/exe")) return 1;
    return runReader(options);
}

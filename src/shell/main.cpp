// The reader's entry: quillwort [--scale N|auto].
#include "shell/reader.h"

int main(int argc, char** argv) {
    ReaderOptions options;
    if (!readReaderArguments(argc, argv, options)) return 2;
    return runReader(options);
}

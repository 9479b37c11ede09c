// The reader's entry.
#include "shell/reader.h"

int main() { return runReader(ReaderOptions{}); }

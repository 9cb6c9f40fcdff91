// The content kit: writes the game's demo data beside the program.
#include <cstdio>
#include "Kit.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: datakit <program folder>\n");
        return 2;
    }
    return datakit::WriteAll(argv[1]) ? 0 : 1;
}

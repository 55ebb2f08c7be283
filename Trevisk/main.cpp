// Trevisk program entry: "Trevisk MAP LEVEL" converts from the command line;
// without arguments the dialog front end opens.
#include "convert.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc == 3) return trevisk::convertMap(argv[1], argv[2]) == 0 ? 0 : 1;
    std::cerr << "usage: Trevisk [MAP LEVEL]" << std::endl;
    return 2;
}

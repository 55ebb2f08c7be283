// Trevisk program entry: "Trevisk MAP LEVEL" converts from the command line;
// without arguments the dialog front end opens.
#include "convert.h"
#ifdef TREVISK_HAVE_DIALOG
#include "Trevisk.h"
#endif

#include <iostream>

int main(int argc, char** argv) {
    if (argc == 3) return trevisk::convertMap(argv[1], argv[2]) == 0 ? 0 : 1;
#ifdef TREVISK_HAVE_DIALOG
    if (argc == 1) return runDialogApp(argc, argv);
#endif
    std::cerr << "usage: Trevisk [MAP LEVEL]" << std::endl;
    return 2;
}

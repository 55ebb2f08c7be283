// The dialog front end as a module the program loads only when it starts
// without arguments, so the command-line form runs without loading Qt.
#include "Trevisk.h"

extern "C" __attribute__((visibility("default"))) int trevisk_run_dialog(int argc, char** argv)
{
    return runDialogApp(argc, argv);
}

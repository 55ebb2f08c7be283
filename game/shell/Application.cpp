// Placeholder entry until the shell is built: no window yet.
#include "shell/Application.h"

int WinMain(int, char**)
{
    return 0;
}

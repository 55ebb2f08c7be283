// The program entry: hands over to the application shell.
#include "shell/Application.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}

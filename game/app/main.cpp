// The program entry: hands over to the application shell.
#include "app/Application.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}

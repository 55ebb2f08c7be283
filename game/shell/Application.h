// The application shell: the entry steps, the window procedure and the main loop.
#pragma once

int WinMain(int argc, char** argv);

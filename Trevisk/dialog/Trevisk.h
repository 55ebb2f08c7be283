// TreviskApp: the dialog program: shows the main dialog modally and ends
// when it closes, whatever closed it.
#pragma once

class TreviskApp {
public:
    int run(int argc, char** argv);
};

// Runs the dialog program; its exit code.
int runDialogApp(int argc, char** argv);

// TreviskApp: the Qt application object and the one modal main dialog.
#include "Trevisk.h"

#include "DialogServices.h"
#include "TreviskDlg.h"

#include <QApplication>

int TreviskApp::run(int argc, char** argv) {
    QApplication application(argc, argv);
    QtDialogServices services;
    TreviskDlg dialog(services);
    dialog.exec();
    return 0;
}

int runDialogApp(int argc, char** argv) {
    TreviskApp app;
    return app.run(argc, argv);
}

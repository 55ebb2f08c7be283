// TreviskApp: the Qt application object and the one modal main dialog.
#include "Trevisk.h"

#include "DialogServices.h"
#include "TreviskDlg.h"
#include "Usage.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// While the application starts, a fatal message means no display could be
// opened (or no platform plugin loaded): say so and end with the usage
// exit code instead of Qt's abort.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        return;
    }
    std::fprintf(stderr, "%s\n%s\n", trevisk::kUsageLine, trevisk::kNoDisplayNote);
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

int TreviskApp::run(int argc, char** argv)
{
    previousHandler = qInstallMessageHandler(startupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QtDialogServices services;
    TreviskDlg dialog(services);
    dialog.exec();
    return 0;
}

int runDialogApp(int argc, char** argv)
{
    TreviskApp app;
    return app.run(argc, argv);
}

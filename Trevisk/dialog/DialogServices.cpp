// QtDialogServices: Qt's file dialogs and message boxes with the converter's
// filters and default suffixes.
#include "DialogServices.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

bool choose(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter,
            const QString& suffix, QString& path)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(mode);
    // The open chooser does not insist on an existing file; the save
    // chooser asks before overwriting one.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

} // namespace

bool QtDialogServices::chooseMapToOpen(QWidget* parent, QString& path)
{
    return choose(parent, QFileDialog::AcceptOpen, "Worldcraft Map Files (*.map)", "map", path);
}

bool QtDialogServices::chooseLevelToSave(QWidget* parent, QString& path)
{
    return choose(parent, QFileDialog::AcceptSave, "Dravek System World File (*.dvk)", "dvk", path);
}

void QtDialogServices::showMessage(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

// DialogServices: the file choosers and message boxes of the dialog front
// end, behind one small interface so tests can answer them without a person.
#pragma once

#include <QString>

class QWidget;

class DialogServices {
public:
    virtual ~DialogServices() = default;
    // Open-file chooser for maps; true and the chosen path on OK.
    virtual bool chooseMapToOpen(QWidget* parent, QString& path) = 0;
    // Save-file chooser for level files; true and the chosen path on OK.
    virtual bool chooseLevelToSave(QWidget* parent, QString& path) = 0;
    // A message box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& caption) = 0;
};

// The real choosers and boxes on Qt Widgets.
class QtDialogServices : public DialogServices {
public:
    bool chooseMapToOpen(QWidget* parent, QString& path) override;
    bool chooseLevelToSave(QWidget* parent, QString& path) override;
    void showMessage(QWidget* parent, const QString& text, const QString& caption) override;
};

// AboutDlg: the About box: caption "About Trevisk", the application icon,
// "Trevisk Version 1.0" and a default OK button.
#pragma once

#include <QDialog>

class AboutDlg : public QDialog {
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

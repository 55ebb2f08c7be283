// AboutDlg: laid out from its dialog template in dialog units.
#include "AboutDlg.h"

#include "DialogUnits.h"
#include "TreviskIcon.h"

#include <QLabel>
#include <QPushButton>

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Trevisk");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(dialogFont());
    // 235 x 55 dialog units come to 353 x 89 pixels (235 x 1.5 = 352.5, which lround takes up; 55
    // x 1.625 = 89.375, taken down), and the fixed size keeps the layout from stretching.
    setFixedSize(dialogUnitsSize(235, 55));

    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(makeTreviskIcon().pixmap(32, 32));
    // Only the position is in dialog units, (11, 17) becoming (17, 28); the size stays 32 pixels
    // to match the pixmap.
    icon->setGeometry(QRect(dialogUnitsPoint(11, 17), QSize(32, 32)));

    auto* version = new QLabel("Trevisk Version 1.0", this);
    version->setObjectName("version");
    version->setTextFormat(Qt::PlainText);
    version->setGeometry(dialogUnits(40, 10, 119, 8));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    ok->setGeometry(dialogUnits(178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

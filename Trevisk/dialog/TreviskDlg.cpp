// TreviskDlg: the main dialog laid out from its template in dialog units,
// with its two handlers and the About item.
#include "TreviskDlg.h"

#include "AboutDlg.h"
#include "Convert.h"
#include "DialogServices.h"
#include "DialogUnits.h"
#include "TreviskIcon.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// The chooser's folder becomes the process's current folder, so "test.cmf"
// and "Debug.txt" land beside the chosen file.
void followChooser(const QString& path)
{
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

} // namespace

// Only the last path component is searched, so a dot in a folder name does not count: "/a.b/level"
// becomes "/a.b/level.dvk", while "level.txt" and "level." come back unchanged.
QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    if (QFileInfo(path).fileName().contains('.'))
        return path;
    return path + "." + suffix;
}

// The icon is made once and also handed to the About box; services_ is a reference, so the
// services object must outlive the dialog.
TreviskDlg::TreviskDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), m_title(""), m_hIcon(makeTreviskIcon()), services_(services)
{
    setWindowTitle("Trevisk");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(m_hIcon);
    setFont(dialogFont());
    // 152 x 199 dialog units give a fixed 228 x 323 pixel window.
    setFixedSize(dialogUnitsSize(152, 199));

    auto* importMap = new QPushButton("Import MAP", this);
    importMap->setObjectName("importMap");
    importMap->setGeometry(dialogUnits(16, 7, 52, 17));
    // Without auto-default, a focused push button would take over Enter; this way Enter always
    // goes to QUIT.
    importMap->setAutoDefault(false);

    auto* execute = new QPushButton("Execute", this);
    execute->setObjectName("execute");
    execute->setGeometry(dialogUnits(81, 7, 52, 18));
    execute->setAutoDefault(false);

    auto* titleGroup = new QGroupBox(this);
    titleGroup->setObjectName("titleGroup");
    titleGroup->setGeometry(dialogUnits(7, 40, 135, 48));

    // The field is placed before the label because the label's position is worked out from the
    // field's left edge.
    auto* title = new QLineEdit(this);
    title->setObjectName("title");
    title->setFrame(true);
    title->setGeometry(dialogUnits(50, 58, 78, 15));

    // 34 units are too narrow for "Map Title:" in this font: the label is
    // as wide as its text, and where that would reach the field it begins
    // further left, inside the group box.
    auto* titleLabel = new QLabel("Map Title:", this);
    titleLabel->setObjectName("titleLabel");
    QRect labelBox = dialogUnits(13, 59, 34, 12);
    labelBox.setWidth(std::max(labelBox.width(),
                               titleLabel->fontMetrics().horizontalAdvance(titleLabel->text())));
    // Worked through: the label starts at 20 pixels and is 51 wide, so right() is 70; the field
    // starts at 75, so room is 75 - 1 - 70 = 4. With a 60 pixel text, right() becomes 79 and room
    // is -5. The label then moves 5 to the left, ending one pixel short of the field. The move can
    // be no larger than 13 - 20 = -7, which keeps it 2 pixels inside the group box's left edge at
    // 11.
    const int room = title->geometry().left() - 1 - labelBox.right();
    if (room < 0)
        labelBox.translate(std::max(room, titleGroup->geometry().left() + 2 - labelBox.left()), 0);
    titleLabel->setGeometry(labelBox);
    connect(title, &QLineEdit::textChanged, this, [this](const QString& text) { m_title = text; });

    auto* quit = new QPushButton("QUIT", this);
    quit->setObjectName("quit");
    quit->setDefault(true);
    quit->setGeometry(dialogUnits(7, 107, 138, 14));

    auto* helpGroup = new QGroupBox(this);
    helpGroup->setObjectName("helpGroup");
    helpGroup->setGeometry(dialogUnits(7, 135, 136, 57));

    auto* help = new QLabel(
        "Load in a *.map file then press the Execute button to parse it into a proprietary "
        "file used within the dravek system.",
        this);
    help->setObjectName("help");
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setGeometry(dialogUnits(16, 150, 121, 32));

    connect(importMap, &QPushButton::clicked, this, &TreviskDlg::OnImportMap);
    connect(execute, &QPushButton::clicked, this, &TreviskDlg::OnExecute);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    title->setFocus();
}

void TreviskDlg::OnImportMap()
{
    QString chosen;
    // On cancel, mapPath_ keeps whatever an earlier import chose.
    if (!services_.chooseMapToOpen(this, chosen))
        return;
    // The path is made absolute before the current folder changes, because a relative choice would
    // otherwise be resolved against the new folder.
    mapPath_ = QFileInfo(chosen).absoluteFilePath();
    followChooser(mapPath_);
}

void TreviskDlg::OnExecute()
{
    QString chosen;
    if (!services_.chooseLevelToSave(this, chosen))
        return;
    // The suffix is added here as well as by the chooser, so a services object that returns a bare
    // name still gets a ".dvk" file.
    levelPath_ = QFileInfo(withDefaultSuffix(chosen, "dvk")).absoluteFilePath();
    followChooser(levelPath_);
    services_.showMessage(this, mapPath_, levelPath_);
    // The local 8-bit temporaries live until the end of the full expression, so both pointers stay
    // valid for the whole call.
    int result = trevisk::convertMap(mapPath_.toLocal8Bit().constData(),
                                     levelPath_.toLocal8Bit().constData());
    services_.showMessage(this, result == 0 ? "LOADED OK" : "DIDN'T LOAD", "Trevisk");
}

void TreviskDlg::showAbout()
{
    // Modal and on the stack: exec blocks until the box closes, and the box is destroyed on
    // return.
    AboutDlg about(this);
    about.setWindowIcon(m_hIcon);
    about.exec();
}

QMenu* TreviskDlg::createContextMenu()
{
    auto* menu = new QMenu(this);
    // Close rejects the dialog, ending exec just as Escape or the close box would.
    menu->addAction("&Close", this, &QDialog::reject);
    menu->addSeparator();
    menu->addAction("&About Trevisk...", this, &TreviskDlg::showAbout);
    return menu;
}

void TreviskDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    menu->exec(event->globalPos());
    // exec has already run any chosen action, About included, before the menu is deleted here as
    // its owner.
    delete menu;
}

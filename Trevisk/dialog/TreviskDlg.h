// TreviskDlg: the converter's main dialog. "Import MAP" picks the map,
// "Execute" picks where to save, shows both paths, converts and reports
// "LOADED OK" or "DIDN'T LOAD". QUIT (the default button, so also Enter),
// Escape and the close box end it. The About box is the last item of the
// dialog's context menu, after a separator.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class DialogServices;
class QMenu;

class TreviskDlg : public QDialog {
public:
    explicit TreviskDlg(DialogServices& services, QWidget* parent = nullptr);

    void OnImportMap();
    void OnExecute();
    void showAbout();

    // The context menu in which the About item stands (made on demand; the
    // caller owns it).
    QMenu* createContextMenu();

    const QString& mapPath() const { return mapPath_; }
    const QString& levelPath() const { return levelPath_; }

    QString m_title; // the "Map Title:" field; nothing reads it
    QIcon m_hIcon;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DialogServices& services_;
    QString mapPath_;
    QString levelPath_;
};

// The path with ".SUFFIX" added when its file name has no extension.
QString withDefaultSuffix(const QString& path, const QString& suffix);

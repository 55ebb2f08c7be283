// The dialog's picture after Import MAP, grabbed from its widgets on Qt's
// offscreen platform and written as a PNG: into $KELVARON_SCREENSHOTS as
// "converter.png" when set (scripts/screenshots: docs/screenshots), else
// into the test's folder in the build tree. The check reads the file back:
// the dialog's size, more than a handful of colours, and the labels of the
// buttons and of the help text drawn where those controls stand.
#ifdef TREVISK_HAVE_DIALOG

#include "DialogFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

#include <filesystem>

using namespace trevisk_test;

namespace {

// Pixels in `area` clearly darker than the dialog's background (text and
// frame lines).
int darkPixels(const QImage& image, const QRect& area, int background)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += qGray(image.pixel(x, y)) < background - 80;
    return n;
}

QString captureFolder(const std::string& scratch)
{
    const QString target = qEnvironmentVariable("KELVARON_SCREENSHOTS");
    return target.isEmpty() ? QString::fromStdString(scratch) : target;
}

} // namespace

using DialogCapture = Dialog;

TEST_F(DialogCapture, AfterImportMapTheGrabShowsTheDrawnControls)
{
    std::filesystem::create_directories("maps");
    writeWad("maps/rooms.wad", {{"WALL", 64, 64}});
    writeFile("maps/rooms.map", "{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + folder +
                                    "/maps/rooms.wad\"\n" + boxBrush({0, 0, -16}, {256, 256, 0}) +
                                    "}\n");
    services.openAnswers = {{true, QString::fromStdString(folder) + "/maps/rooms.map"}};
    child<QPushButton>("importMap")->click();
    ASSERT_EQ(dialog->mapPath(), QString::fromStdString(folder) + "/maps/rooms.map");

    const QString folderName = captureFolder(folder);
    ASSERT_TRUE(QDir().mkpath(folderName));
    const QString path = folderName + "/converter.png";
    QFile::remove(path);
    ASSERT_TRUE(dialog->grab().save(path, "PNG")) << path.toStdString();

    QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << "no picture at " << path.toStdString();
    EXPECT_EQ(shot.size(), dialog->size());
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "a blank or one-colour picture";

    // The background: the colour of the dialog's top-left corner, outside
    // every control.
    const int background = qGray(shot.pixel(1, 1));
    EXPECT_GT(background, 120) << "a light dialog face";
    for (const char* name : {"importMap", "execute", "quit", "help"}) {
        QWidget* control = child<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_GT(darkPixels(shot, control->geometry(), background), 20)
            << name << ": its label is not drawn";
    }
    // Between the two group boxes nothing is drawn but the face.
    EXPECT_EQ(darkPixels(shot, QRect(20, 203, 150, 10), background), 0);
}

#endif

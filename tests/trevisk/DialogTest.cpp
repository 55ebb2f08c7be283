// The dialog front end, driven headless on Qt's offscreen platform: the
// layout against its template, both handlers with scripted choosers and
// boxes, the keys that close it and the About item.
#ifdef TREVISK_HAVE_DIALOG

#include "AboutDlg.h"
#include "DialogFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace trevisk_test;

namespace {

// The template in dialog units, converted here on its own: 1.5 pixels per
// horizontal unit, 1.625 per vertical unit, rounded to the nearest pixel.
QRect fromUnits(int x, int y, int w, int h)
{
    // Each value is scaled and rounded half away from zero on its own, so the Import MAP button's
    // {16, 7, 52, 17} becomes QRect(24, 11, 78, 28): 7 × 1.5 = 10.5 rounds to 11, and 17 × 1.625 =
    // 27.625 rounds to 28.
    return QRect(int(std::lround(x * 1.5)), int(std::lround(y * 1.625)), int(std::lround(w * 1.5)),
                 int(std::lround(h * 1.625)));
}

} // namespace

TEST_F(Dialog, ControlsMatchTheTemplate)
{
    EXPECT_EQ(dialog->windowTitle(), "Trevisk");
    // The dialog's 152 × 199 units come to 228 × 323 pixels, because 199 × 1.625 = 323.375 rounds
    // down.
    EXPECT_EQ(dialog->size(), fromUnits(0, 0, 152, 199).size());
    struct Control {
        const char* name;
        QString text;
        QRect units;
    } controls[] = {
        {"importMap", "Import MAP", {16, 7, 52, 17}},
        {"execute", "Execute", {81, 7, 52, 18}},
        {"titleGroup", "", {7, 40, 135, 48}},
        {"title", "", {50, 58, 78, 15}},
        {"quit", "QUIT", {7, 107, 138, 14}},
        {"helpGroup", "", {7, 135, 136, 57}},
        {"help",
         "Load in a *.map file then press the Execute button to parse it into a proprietary file "
         "used within the "
         "dravek system.",
         {16, 150, 121, 32}},
    };
    // child() already reports a missing name, and the ASSERT_NE stops this test before a null
    // widget is used.
    for (const Control& c : controls) {
        QWidget* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(),
                  fromUnits(c.units.x(), c.units.y(), c.units.width(), c.units.height()))
            << c.name;
        EXPECT_EQ(w->parentWidget(), dialog.get()) << c.name;
        // The text is read according to the widget's kind, so a widget of none of these four kinds
        // leaves it empty and matches only an expected "".
        QString text;
        if (auto* b = qobject_cast<QPushButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The title field must start empty and keep its frame.
            text = e->text();
            EXPECT_TRUE(e->hasFrame());
        }
        EXPECT_EQ(text, c.text) << c.name;
    }
    // Quit being the default button is what makes Return in the title field press it, as
    // EnterInTheTitleFieldPressesQuit relies on.
    EXPECT_TRUE(child<QPushButton>("quit")->isDefault());
    EXPECT_FALSE(child<QPushButton>("importMap")->isDefault());
    EXPECT_EQ(dialog->font().pointSize(), 8);
}

// Only the label's width may exceed the template: 34 units give 51 pixels, while its top must be
// 96 (59 × 1.625 = 95.875) and its height 20 (12 × 1.625 = 19.5 rounds up).
TEST_F(Dialog, MapTitleLabelShowsItsWholeText)
{
    QLabel* label = child<QLabel>("titleLabel");
    QLineEdit* title = child<QLineEdit>("title");
    ASSERT_TRUE(label && title);
    // The template's place, as wide as the text needs and clear of the field.
    EXPECT_EQ(label->text(), "Map Title:");
    EXPECT_EQ(label->parentWidget(), dialog.get());
    EXPECT_EQ(label->geometry().top(), fromUnits(13, 59, 34, 12).top());
    EXPECT_EQ(label->height(), fromUnits(13, 59, 34, 12).height());
    EXPECT_GE(label->width(), fromUnits(13, 59, 34, 12).width());
    // contentsRect leaves out the label's margins, so the whole text must fit inside what is
    // actually drawn.
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance("Map Title:"));
    EXPECT_LE(label->geometry().right(), title->geometry().left());
    EXPECT_GE(label->geometry().left(), child<QGroupBox>("titleGroup")->geometry().left());
}

TEST_F(Dialog, ImportCancelKeepsTheEarlierPath)
{
    // The answers are used up in order, one per chooser: a cancel through the direct call, a path
    // through the button, then another cancel. A fourth chooser would find the queue empty and
    // fail the test.
    services.openAnswers = {{false, ""}, {true, "maps/one.map"}, {false, "ignored.map"}};
    std::filesystem::create_directories("maps");
    dialog->OnImportMap();
    EXPECT_EQ(dialog->mapPath(), "");
    child<QPushButton>("importMap")->click();
    // The relative answer is made absolute against the scratch folder, and a file that does not
    // exist is taken all the same.
    const QString chosen =
        QString::fromStdString(folder) + "/maps/one.map"; // not there: still accepted
    EXPECT_EQ(dialog->mapPath(), chosen);
    EXPECT_EQ(QDir::currentPath(), QString::fromStdString(folder) + "/maps"); // follows the chooser
    dialog->OnImportMap();
    EXPECT_EQ(dialog->mapPath(), chosen);
    EXPECT_TRUE(services.boxes.empty());
}

// Cancelling the save chooser must show no box, leave the level path empty and leave the scratch
// folder with no file at all, side files included.
TEST_F(Dialog, ExecuteCancelShowsNoBoxAndWritesNothing)
{
    services.saveAnswers = {{false, ""}};
    child<QPushButton>("execute")->click();
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(dialog->levelPath(), "");
}

TEST_F(Dialog, ExecuteBeforeImportDoesNotLoad)
{
    services.saveAnswers = {{true, "level.dvk"}};
    dialog->OnExecute();
    const QString level = QString::fromStdString(folder) + "/level.dvk";
    ASSERT_EQ(services.boxes.size(), 2u);
    // With no map imported, the first box carries the empty map path as its text and the chosen
    // level as its caption, and the second reports the failure.
    EXPECT_EQ(services.boxes[0], std::make_pair(QString(""), level));
    EXPECT_EQ(services.boxes[1], std::make_pair(QString("DIDN'T LOAD"), QString("Trevisk")));
    EXPECT_FALSE(fileExists("level.dvk"));
}

TEST_F(Dialog, ConvertsARealMapIntoTheChosenFolder)
{
    std::filesystem::create_directories("maps");
    std::filesystem::create_directories("out");
    writeWad("maps/rooms.wad", {{"WALL", 64, 64}});
    // Three boxes in the world and a PlayerStart entity must come out as two entities in the
    // level.
    std::string map = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + folder +
                      "/maps/rooms.wad\"\n" + boxBrush({0, 0, -16}, {256, 256, 0}) +
                      boxBrush({0, 0, 128}, {256, 256, 144}) +
                      boxBrush({256, 0, -16}, {512, 256, 0}) +
                      "}\n{\n\"classname\" \"PlayerStart\"\n"
                      "\"origin\" \"64 64 32\"\n}\n";
    writeFile("maps/rooms.map", map);
    services.openAnswers = {{true, QString::fromStdString(folder) + "/maps/rooms.map"}};
    services.saveAnswers = {
        {true, QString::fromStdString(folder) + "/out/rooms"}}; // typed without extension
    dialog->OnImportMap();
    // The converter's console output is captured only to keep it out of the test log and is then
    // thrown away.
    testing::internal::CaptureStdout();
    dialog->OnExecute();
    testing::internal::GetCapturedStdout();

    const QString level = QString::fromStdString(folder) + "/out/rooms.dvk";
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0], std::make_pair(dialog->mapPath(), level));
    EXPECT_EQ(services.boxes[1], std::make_pair(QString("LOADED OK"), QString("Trevisk")));
    EXPECT_EQ(dialog->levelPath(), level);
    LevelFile written = readLevelFile(folder + "/out/rooms.dvk");
    ASSERT_EQ(written.entities.size(), 2u);
    EXPECT_FALSE(written.entities[0].polygons.empty());
    // The side files are written beside the level in "out", and none of them beside the map.
    EXPECT_TRUE(fileExists(folder + "/out/test.cmf"));
    EXPECT_TRUE(fileExists(folder + "/out/Debug.txt"));
    EXPECT_FALSE(fileExists(folder + "/maps/test.cmf"));
}

TEST_F(Dialog, ExecuteOverTheMapDoesNotLoadAndKeepsTheMap)
{
    writeWad("rooms.wad", {{"WALL", 64, 64}});
    const std::string map = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"rooms.wad\"\n" +
                            boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    writeFile("rooms.map", map);
    const QString path = QString::fromStdString(folder) + "/rooms.map";
    services.openAnswers = {{true, path}};
    // The first press chooses the map itself as the level and the second chooses its WAD, and both
    // must be refused.
    services.saveAnswers = {{true, path}, {true, QString::fromStdString(folder) + "/rooms.wad"}};
    dialog->OnImportMap();
    const std::string wad = readFile("rooms.wad");
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        testing::internal::CaptureStdout();
        dialog->OnExecute();
        std::string out = testing::internal::GetCapturedStdout();
        // Boxes pile up over the presses, two per press, so the last one is always the newest
        // failure.
        ASSERT_EQ(services.boxes.size(), 2u * (press + 1));
        EXPECT_EQ(services.boxes.back(),
                  std::make_pair(QString("DIDN'T LOAD"), QString("Trevisk")));
        // Each refusal names the file it would have overwritten on stdout.
        EXPECT_NE(out.find(press == 0 ? "it is the map file" : "it is the WAD file"),
                  std::string::npos)
            << out;
        EXPECT_TRUE(readFile("rooms.map") == map);
        EXPECT_TRUE(readFile("rooms.wad") == wad);
        EXPECT_FALSE(fileExists("test.cmf"));
        EXPECT_FALSE(fileExists("Debug.txt"));
    }
}

TEST(DialogSuffix, TypedNamesWithoutExtensionGetTheDefaultSuffix)
{
    EXPECT_EQ(withDefaultSuffix("/a/b/level", "dvk"), "/a/b/level.dvk");
    // A dot in a folder name does not count as an extension, and a different extension is kept
    // rather than replaced.
    EXPECT_EQ(withDefaultSuffix("/a/b.c/level", "dvk"), "/a/b.c/level.dvk");
    EXPECT_EQ(withDefaultSuffix("/a/level.dvk", "dvk"), "/a/level.dvk");
    EXPECT_EQ(withDefaultSuffix("/a/level.txt", "dvk"), "/a/level.txt");
}

TEST_F(Dialog, EnterInTheTitleFieldPressesQuit)
{
    QLineEdit* title = child<QLineEdit>("title");
    // Typing into the field updates m_title as it goes, before any button is pressed.
    QTest::keyClicks(title, "My Level");
    EXPECT_EQ(dialog->m_title, "My Level");
    // Return ends the dialog through the default Quit button, as accepted and without any box.
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(Dialog, EscapeAndTheCloseBoxEndTheDialog)
{
    // Escape rejects the dialog, and close() on a dialog shown again returns true.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog->show();
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(Dialog, AboutItemIsLastInItsMenuAfterASeparator)
{
    // The test owns the returned menu, and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(dialog->createContextMenu());
    QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions.last()->text(), "&About Trevisk...");
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());

    AboutDlg about(dialog.get());
    EXPECT_EQ(about.windowTitle(), "About Trevisk");
    // 235 × 55 units come to 353 × 89 pixels, since 352.5 rounds up and 89.375 rounds down.
    EXPECT_EQ(about.size(), fromUnits(0, 0, 235, 55).size());
    auto* version = about.findChild<QLabel*>("version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Trevisk Version 1.0");
    EXPECT_EQ(version->geometry(), fromUnits(40, 10, 119, 8));
    auto* icon = about.findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    // Only the icon's position is checked: (11, 17) gives (17, 28), because 16.5 rounds up and
    // 27.625 rounds to 28.
    EXPECT_EQ(icon->pos(), fromUnits(11, 17, 0, 0).topLeft());
    EXPECT_FALSE(icon->pixmap().isNull());
    auto* ok = about.findChild<QPushButton*>("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), fromUnits(178, 7, 50, 14));
    // The dialog's icon must carry exactly two sizes.
    EXPECT_EQ(dialog->m_hIcon.availableSizes().size(), 2);
}

#endif

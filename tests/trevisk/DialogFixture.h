// The dialog tests' shared pieces: one QApplication for the whole test
// program (on Qt's offscreen platform unless another is asked for),
// choosers and message boxes answered from a script, and a fixture that
// shows a fresh dialog in a scratch folder of the test's own.
#pragma once

#ifdef TREVISK_HAVE_DIALOG

#include "DialogServices.h"
#include "MapFixtures.h"
#include "TreviskDlg.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace trevisk_test {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_trevisk";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept until the process ends: destroying it among the other static
    // objects at exit would run after Qt's own input devices are gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Answers the choosers from a script and records every message box.
class ScriptedServices : public DialogServices {
public:
    std::deque<std::pair<bool, QString>> openAnswers, saveAnswers;
    std::vector<std::pair<QString, QString>> boxes; // text, caption

    bool chooseMapToOpen(QWidget*, QString& path) override { return answer(openAnswers, path); }
    bool chooseLevelToSave(QWidget*, QString& path) override { return answer(saveAnswers, path); }
    void showMessage(QWidget*, const QString& text, const QString& caption) override
    {
        boxes.emplace_back(text, caption);
    }

private:
    static bool answer(std::deque<std::pair<bool, QString>>& answers, QString& path)
    {
        if (answers.empty()) {
            ADD_FAILURE() << "a chooser was shown that the test did not expect";
            return false;
        }
        auto [ok, chosen] = answers.front();
        answers.pop_front();
        if (ok)
            path = chosen;
        return ok;
    }
};

class Dialog : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        application();
        dialog = std::make_unique<TreviskDlg>(services);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        ScratchFolderTest::TearDown();
    }
    template <typename T>
    T* child(const char* name)
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    ScriptedServices services;
    std::unique_ptr<TreviskDlg> dialog;
};

} // namespace trevisk_test

#endif

// The closing window: what it shows from file A, what the rights enable,
// and that its buttons write exactly the months ticked.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "balances/test_closing_fixture.h"
#include "balances/ui/TFClsMnth.h"
#include "storage/common/Dates.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::closing_test;
using srw::ui::TFCloseMnth;

class TstClosing : public QObject {
    Q_OBJECT

private:
    // Looks up a month's box by object name, "CB" followed by the month number, so month 4 is
    // "CB4"; it returns null when the window built no boxes, as in the test without file A.
    static QCheckBox* Box(TFCloseMnth& w, int m) { return w.findChild<QCheckBox*>(QString("CB%1").arg(m)); }
    static QPushButton* Button(TFCloseMnth& w, const char* name) { return w.findChild<QPushButton*>(name); }

private slots:
    // QtTest calls init before every slot; the language is reset here because one slot switches
    // the window to Ukrainian, while the others compare Russian texts.
    void init() { srw::ui::SetUiLanguage(Lang::Russian); }

    void showsTheClosedMonthsOfFileA() {
        DataDir dir;
        // Bit m of the mask stands for month m: (1u << 3) | (1u << 5) is why boxes 3 and 5 are the
        // only ones ticked below.
        MakeFileA(dir.File("mA25.dbf"), 4, (1u << 3) | (1u << 5));
        Options chief = SettingsWith(0);
        ScriptPrompt prompt;
        ClsMnth cls(EnvFor(dir, 2025, 6), chief, false, prompt);
        TFCloseMnth w(cls, prompt);

        QCOMPARE(w.windowTitle(), QString("закрытие и открытие месяцев"));
        for (int m = 1; m <= 12; ++m) {
            QCheckBox* box = Box(w, m);
            QVERIFY2(box, qPrintable(QString("CB%1").arg(m)));
            QCOMPARE(box->isChecked(), m == 3 || m == 5);
            // The boxes are stacked 18 pixels apart: month 1 sits at y 16 and month 12 at y 214.
            QCOMPARE(box->geometry().topLeft(), QPoint(28, 18 * m - 2));
            QVERIFY(box->isEnabled());
            QCOMPARE(box->parent()->objectName(), QString("MPanel"));
        }
        QCOMPARE(Box(w, 1)->text(), QString::fromStdString(MonthName(1, Lang::Russian, false)));
        QCOMPARE(Button(w, "OKBtn")->text(), QString("сохранить"));
        QCOMPARE(Button(w, "ExitBtn")->text(), QString("выход"));
        QVERIFY(Button(w, "OKBtn")->isEnabled());
        QVERIFY(prompt.messages.empty());

        // The language is switched after the window is built, so the same open window must retitle
        // itself and its buttons without being rebuilt.
        srw::ui::SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(w.windowTitle(), QString("Закриття та відкриття місяців"));
        QCOMPARE(Button(w, "OKBtn")->text(), QString("Прийняти"));
        QCOMPARE(Box(w, 1)->text(), QString::fromStdString(MonthName(1, Lang::Ukrainian, false)));
    }

    void saveWritesTheTickedMonthsAndExitWritesNothing() {
        DataDir dir;
        const std::string a = dir.File("mA25.dbf");
        MakeFileA(a, 4, 1u << 3);
        Options chief = SettingsWith(0);
        ScriptPrompt prompt;
        ClsMnth cls(EnvFor(dir, 2025, 6), chief, false, prompt);
        {
            // The braces scope this first window so that it is destroyed before a second window is
            // built over the same ClsMnth.
            TFCloseMnth w(cls, prompt);
            Box(w, 4)->setChecked(true);
            Box(w, 3)->setChecked(false);
            // Exit rejects the dialog: the ticks just changed are dropped, and file A still holds
            // month 3 alone.
            QTest::mouseClick(Button(w, "ExitBtn"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Rejected));
            QCOMPARE(BitsOf(a), std::uint16_t(1u << 3));
        }
        TFCloseMnth w(cls, prompt);
        Box(w, 4)->setChecked(true);
        Box(w, 3)->setChecked(false);
        // Save writes the boxes as ticked: month 3 is cleared and month 4 set, giving 1u << 4,
        // while the record count of 4 made by MakeFileA stays as it was.
        QTest::mouseClick(Button(w, "OKBtn"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(BitsOf(a), std::uint16_t(1u << 4));
        QCOMPARE(CountOf(a), 4u);
    }

    void withoutChiefRightsNothingCanBeChanged() {
        DataDir dir;
        const std::string a = dir.File("mA25.dbf");
        MakeFileA(a, 2, 1u << 2);
        Options accountant = SettingsWith(1);
        ScriptPrompt prompt;
        ClsMnth cls(EnvFor(dir, 2025, 6), accountant, false, prompt);
        TFCloseMnth w(cls, prompt);
        // The window is shown because the label's visibility is checked below, and a child reports
        // visible only once its window is shown.
        w.show();
        QVERIFY(Box(w, 2)->isChecked());
        for (int m = 1; m <= 12; ++m) QVERIFY(!Box(w, m)->isEnabled());
        QVERIFY(!Button(w, "OKBtn")->isEnabled());
        QVERIFY(Button(w, "ExitBtn")->isEnabled());
        QLabel* why = w.findChild<QLabel*>("RightsLabel");
        QVERIFY(why && why->isVisible());
        QVERIFY(why->text().contains("Сальдор"));

        // Even when the save is reached anyway, the command refuses.
        Box(w, 2)->setEnabled(true);
        // Box 2 was enabled by hand just above, so the refusal comes from the ClsMnth command at
        // accept and not from the widgets: file A keeps month 2 and the message names the rights.
        Box(w, 2)->setChecked(false);
        w.accept();
        QCOMPARE(BitsOf(a), std::uint16_t(1u << 2));
        QVERIFY(!prompt.messages.empty());
        QVERIFY(QString::fromStdString(prompt.messages.back()).contains("Сальдор"));

        // The administrator may.
        ClsMnth admin(EnvFor(dir, 2025, 6), accountant, true, prompt);
        // Same accountant settings, but the third constructor argument is true, and with it the
        // boxes and the save button are enabled.
        TFCloseMnth wa(admin, prompt);
        QVERIFY(Box(wa, 2)->isEnabled());
        QVERIFY(Button(wa, "OKBtn")->isEnabled());
    }

    void withoutFileATheErrorIsToldAndNoBoxesAreShown() {
        DataDir dir;
        Options chief = SettingsWith(0);
        ScriptPrompt prompt;
        ClsMnth cls(EnvFor(dir, 2025, 6), chief, false, prompt);
        // Building the window without mA25.dbf reports exactly one message, at construction,
        // before anything is clicked.
        TFCloseMnth w(cls, prompt);
        QCOMPARE(prompt.messages.size(), std::size_t(1));
        QCOMPARE(prompt.messages[0], std::string("Необходимо вначале рассчитать Главную Книгу!"));
        QCOMPARE(w.findChildren<QCheckBox*>().size(), 0);
        QVERIFY(!Button(w, "OKBtn")->isEnabled());
        // Accepting the dialog with no file A must not create one.
        w.accept();
        QVERIFY(!std::filesystem::exists(dir.File("mA25.dbf")));
    }
};

QTEST_MAIN(TstClosing)
#include "tst_closing.moc"

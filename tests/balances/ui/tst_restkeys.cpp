// Analytic rests files are found by name alone, so the chart window and
// the settings dialog refuse a change after which two analytic accounts
// would share one under the short-key rule: the message is shown and
// nothing is saved.

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "balances/AnRests.h"
#include "ledger/ChartFile.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "ledger/ui/ChartRecordPanel.h"
#include "ledger/ui/TFOption.h"
#include "ledger/ui/TFPlan.h"
#include "storage/common/Clipboard.h"
#include "storage/ui/UiText.h"

using namespace srw;

namespace {

// Builds an account with level-1 directory 'O' and the recalc-with-ledger flag, the kind of record
// CheckRestKeys compares; only the code and the type vary between calls.
ChartRecord Analytic(const char* code, char type) {
    ChartRecord r;
    r.SetCode(ParseCode(code));
    r.SetType(type);
    r.SetDirectory('O');
    r.SetFlags(ChartRecord::kRecalcWithLedger);
    return r;
}

// The same year is given to ChartFile and to CheckRestKeys, so the check judges the rests names of
// the year whose chart is being saved.
constexpr int kYear = 2026;

} // namespace

class TestRestKeys : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::SetUiLanguage(Lang::Russian); }

    void chartWindowRefusesAnAccountThatSharesAFile() {
        test::TempDir dir;
        Options options;  // "2 + 2": 361/01 and 362/01 both map to "3601"
        options.Set("cfgRights", "0");
        Chart chart;
        chart.InsertAccount(Analytic("361/01", 'A'));
        ChartFile file(dir.str(), kYear);
        ScriptedPrompt quiet;
        QVERIFY(file.Save(chart, quiet, Lang::Russian).ok());
        // The file's size and write time are taken now so that a refused save can be shown to
        // leave the chart file untouched.
        const std::string before = dir.file(file.ChartName());
        const auto size = std::filesystem::file_size(before);
        const auto time = std::filesystem::last_write_time(before);

        ScriptedPrompt prompt(true);
        MemoryClipboard clipboard;
        ui::TFPlan window(chart, file, options, prompt, clipboard);
        // The window asks this callback on each save; since 362/01 is refused before it is in the
        // chart, the check must see the chart as it would be after the save.
        window.setSaveCheck([&](const Chart& c) { return CheckRestKeys(c, options, kYear); });
        struct Case { const char* code; bool saved; };
        // 362/01 shares a rests key with 361/01 and is refused; 631/01 gets a key of its own and
        // is saved.
        for (const Case& c : {Case{"362/01", false}, Case{"631/01", true}}) {
            window.newRecord();
            window.panel()->showRecord(Analytic(c.code, 'P'), "/");
            const int messages = prompt.messages();
            QCOMPARE(window.saveRecord(), c.saved);
            // IndexOf answers AccountCount for a code that is absent, so this comparison means
            // "found in the chart".
            QCOMPARE(chart.IndexOf(ParseCode(c.code)) < chart.AccountCount(), c.saved);
            if (!c.saved) {
                QCOMPARE(prompt.messages(), messages + 1);
                // The refusal names both colliding accounts, comma-separated.
                QVERIFY2(prompt.last().find("361/01, 362/01") != std::string::npos, prompt.last().c_str());
                QCOMPARE(std::filesystem::file_size(before), size);
                QVERIFY(std::filesystem::last_write_time(before) == time);
            }
        }
        // The chart is reloaded from disk to show that the file matches memory: 631/01 is there
        // and 362/01 is not.
        Chart onDisk;
        file.Load(onDisk, false, quiet, Lang::Russian);
        QCOMPARE(onDisk.AccountCount(), chart.AccountCount());
        QVERIFY(onDisk.IndexOf(ParseCode("631/01")) < onDisk.AccountCount());
        QCOMPARE(onDisk.IndexOf(ParseCode("362/01")), onDisk.AccountCount());
    }

    void settingsDialogRefusesARuleUnderWhichAccountsShareAFile() {
        Chart chart;
        chart.InsertAccount(Analytic("361/01", 'A'));
        chart.InsertAccount(Analytic("362/01", 'A'));
        Options options;
        options.Set("cfgRights", "0");
        options.SetBool("RestName22", false);
        options.SetBool("RestName33", true);
        // Under the RestName33 rule the two accounts do not collide; ticking RestName22 instead is
        // what makes them collide.
        QVERIFY(CheckRestKeys(chart, options, kYear).ok());

        ui::TFOption dialog(options);
        dialog.SetSaveCheck([&](const Options& o) { return CheckRestKeys(chart, o, kYear); });
        dialog.show();
        dialog.findChild<QAbstractButton*>("RestName33")->setChecked(false);
        dialog.findChild<QAbstractButton*>("RestName22")->setChecked(true);
        QString shown;
        // accept() opens a modal message box and blocks in its loop; this zero timer fires inside
        // that loop, keeps the box's text and closes the box so accept() can return.
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QVERIFY2(shown.contains(QStringLiteral("361/01, 362/01")), qPrintable(shown));
        QVERIFY(dialog.isVisible());                // stays open with what was typed
        QVERIFY(options.GetBool("RestName33"));     // the settings are as before
        QVERIFY(!options.GetBool("RestName22"));
        QVERIFY(!dialog.findChild<QAbstractButton*>("RestName33")->isChecked());
    }
};

QTEST_MAIN(TestRestKeys)
#include "tst_restkeys.moc"

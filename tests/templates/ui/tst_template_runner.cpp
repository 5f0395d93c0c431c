// Printing a form from a window: the questions are asked, the form is laid
// out once and shown in the print preview with the answers in it.

#include <QApplication>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "balances/test_mb_kit.h"
#include "ledger/ChartFile.h"
#include "ledger/DirectoryEntry.h"
#include "ledger/Options.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "reports/print/ui/TFPRN.h"
#include "storage/common/CodePage.h"
#include "storage/ui/UiText.h"
#include "templates/ui/TemplateRunner.h"

using namespace srw;
using namespace srw::ui;

namespace {

// One column for MakeTable: its name, its field type letter ('C', 'N' or 'D' here), its length and
// its decimals.
struct Field {
    const char* name;
    char type;
    int length;
    int decimals;
};

// A table with these fields and rows of raw field texts.
void MakeTable(const std::string& path, const std::vector<Field>& fields, const std::vector<std::vector<std::string>>& rows) {
    Tdbf t;
    t.SetFileName(path);
    // AddField takes the decimals before the length, which is the reverse of Field's order.
    for (const Field& f : fields) t.AddField(f.name, f.type, f.decimals, f.length);
    // If the file cannot be created, nothing is written and the caller is not told.
    if (!t.CreateFile()) return;
    for (const auto& row : rows) {
        t.ClearBuffer();
        // Each row gives raw field texts by column index, already padded as stored, e.g. "
        // 5.3315" fills the 10 characters of KURS.
        for (std::size_t i = 0; i < row.size(); ++i) t.SetRaw(static_cast<int>(i), row[i]);
        t.Append();
    }
    t.Close();
    PathResolver::ForgetCache();
}

} // namespace

// RunTemplateFile opens modal dialogs and returns once they are closed. Each test therefore starts
// a 20 ms QTimer before the call, and each tick acts on whatever QApplication::activeModalWidget
// returns.
class TestTemplateRunner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUiLanguage(Lang::Ukrainian); }

    void questionsThenPreviewWithTheAnswers() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string file = dir.path().toStdString() + "/FORM.REP";
        {
            std::ofstream out(file, std::ios::binary);
            // The template is written in Windows-1251 with CRLF line ends. The width-0 cell
            // "?Номер доручення,17" is a question named NOM whose default is 17. The other two
            // cells print @NOM and @M.
            out << Utf8ToWin1251("0\t0\t0\t?Номер доручення,17\tNOM\r\n"
                                 "20\t15\t170\tДОРУЧЕННЯ N+@NOM\r\n"
                                 "20\t25\t170\tза+@M\r\n");
        }
        Options options;
        TemplateRunSetup setup;
        setup.options = &options;
        setup.currentFolder = dir.path().toStdString();
        // The run's date is 14 March 2024, so @M prints 3.
        setup.year = 2024;
        setup.month = 3;
        setup.day = 14;

        // Answer the question with its default, then read what the preview shows.
        int questions = 0;
        int pages = 0;
        QStringList texts;
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
                ++questions;
                // A failing QCOMPARE here returns only from the lambda, but the failure is still
                // recorded for the test.
                QCOMPARE(ask->textValue(), QStringLiteral("17"));
                ask->accept();
            } else if (auto* preview = qobject_cast<TFPRN*>(modal)) {
                pages = preview->model().PageCount();
                // Only the text operations of page 1 are collected; lines and boxes are skipped.
                for (const DrawOp& op : preview->model().PageAt(1).ops)
                    if (op.kind == DrawKind::Text) texts << QString::fromStdString(op.text);
                preview->close();
            }
        });
        driver.start(20);
        RunTemplateFile(nullptr, file, setup);
        driver.stop();

        QCOMPARE(questions, 1);
        QCOMPARE(pages, 1);
        // The collected texts are joined with '|' so a failure shows everything the preview drew.
        QVERIFY2(texts.contains(QStringLiteral("ДОРУЧЕННЯ N 17")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("за 3")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The run reads the directories of the data folder's year: a bare
    // currency code and @RATE give the rate of the rates directory.
    void currencyCodesAndRatesFromTheDataFolder() {
        mbtest::Company co(2024);
        const std::string folder = co.Dir().string();
        co.chart.Assign({mbtest::Row("301", "", 'A')});
        // The chart is saved for 2024 into the company folder, so the run can resolve that
        // folder's year directories.
        QVERIFY(ChartFile(folder + "/", 2024).Save(co.chart, co.prompt, Lang::Ukrainian).ok());
        std::filesystem::create_directories(folder + "/FORM");
        std::ofstream(folder + "/FORM/valdef.txt", std::ios::binary)
            << "R Code,40,-,KOD,C\r\nR Rate,60,>,KURS,N\r\nR Date,80,-,DAT,D\r\nQ 1,3\r\n";
        // val.dbf holds USD at 5.3315 on 1 January and at 5.4400 on 1 March, and EUR at 6.1000 on
        // 1 February. The expected 5440 is the USD row of 1 March.
        MakeTable(folder + "/val.dbf", {{"KOD", 'C', 3, 0}, {"KURS", 'N', 10, 4}, {"DAT", 'D', 8, 0}},
                  {{"USD", "    5.3315", "20240101"}, {"EUR", "    6.1000", "20240201"}, {"USD", "    5.4400", "20240301"}});
        const DirectoryEntry rates = DirectoryEntry::Make("V", "Курси", DirectoryType::CurrencyRates, "val", "", {1});
        const std::string_view b = rates.bytes();
        // The directory entry's bytes are cut into the field widths 1, 30, 64, 1, 1, 32 and 8, at
        // offsets 0, 1, 31, 95, 96, 97 and 129, so the 137 bytes fill one answ24 row.
        MakeTable(folder + "/answ24.dbf",
                  {{"CODE", 'C', 1, 0}, {"NAME", 'C', 30, 0}, {"PATH", 'C', 64, 0}, {"TYPE", 'C', 1, 0},
                   {"FNUM", 'C', 1, 0}, {"DEFS", 'C', 32, 0}, {"FNMS", 'C', 8, 0}},
                  {{std::string(b.substr(0, 1)), std::string(b.substr(1, 30)), std::string(b.substr(31, 64)),
                    std::string(b.substr(95, 1)), std::string(b.substr(96, 1)), std::string(b.substr(97, 32)),
                    std::string(b.substr(129, 8))}});
        const std::string file = folder + "/FORM/RATES.REP";
        // With %PREC(4), 5.44 * 1000 prints as 5440 followed by four decimals. The checks
        // therefore compare only the first four characters once blanks are removed.
        std::ofstream(file, std::ios::binary) << "%PREC(4)\r\n20\t10\t100\t=USD*1000\r\n20\t20\t100\t=@RATE(V,EUR)*1000\r\n";

        Options options;
        TemplateRunSetup setup;
        setup.options = &options;
        setup.currentFolder = folder;
        setup.year = 2024;
        setup.month = 3;
        setup.day = 14;
        QStringList texts;
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            if (auto* preview = qobject_cast<TFPRN*>(QApplication::activeModalWidget())) {
                for (const DrawOp& op : preview->model().PageAt(1).ops)
                    if (op.kind == DrawKind::Text) texts << QString::fromStdString(op.text).remove(QLatin1Char(' '));
                preview->close();
            } else if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
        });
        driver.start(20);
        RunTemplateFile(nullptr, file, setup);
        driver.stop();
        QVERIFY2(texts.size() == 2, qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(texts[0].left(4), QStringLiteral("5440"));   // USD of 1 March
        QCOMPARE(texts[1].left(4), QStringLiteral("6100"));   // EUR of 1 February
    }

    void missingFileIsSaidAndNothingIsShown() {
        Options options;
        TemplateRunSetup setup;
        setup.options = &options;
        bool sawPreview = false;
        int messages = 0;
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            // Every modal window is counted and closed, so the run can return; the preview is
            // counted apart from the messages.
            if (qobject_cast<TFPRN*>(modal)) sawPreview = true; else ++messages;
            modal->close();
        });
        driver.start(20);
        // With a path that does not exist, the run returns false after a single message, and no
        // preview is opened.
        QVERIFY(!RunTemplateFile(nullptr, "/nonexistent/FORM.REP", setup));
        driver.stop();
        QCOMPARE(messages, 1);
        QVERIFY(!sawPreview);
    }
};

QTEST_MAIN(TestTemplateRunner)
#include "tst_template_runner.moc"

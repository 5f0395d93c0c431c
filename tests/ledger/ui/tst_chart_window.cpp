// The chart window: what it shows, which commands the rights allow, the
// editing rules, copy, print, find and the language switch.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ledger/ChartFile.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "ledger/ui/ChartModel.h"
#include "ledger/ui/ChartRecordPanel.h"
#include "ledger/ui/TFPlan.h"
#include "storage/ui/UiText.h"

using namespace srw;
using srw::ui::TFPlan;

namespace {

// Rec builds one chart record from the account and sub-account parts, a type letter, the opening
// debit and credit, and a name.
ChartRecord Rec(const std::string& acc, const std::string& sub, char type, double debit, double credit,
                const std::string& name) {
    ChartRecord r;
    r.SetCode(AccountCode::FromParts(acc, sub));
    r.SetType(type);
    r.SetName(name);
    r.SetDebet(debit);
    r.SetCredit(credit);
    return r;
}

// RecordingSink is a PrintSink that turns each printed line into one string of its cell texts, so
// print output can be compared as text. It ignores width, the bool flag and alignment.
class RecordingSink final : public PrintSink {
public:
    bool BeginJob(std::string_view title) override { title_ = title; return true; }
    // Cells gather in line_ until NewLine is called, and each cell text is followed by "|": one
    // cell "X" gives "X|".
    void AddCell(std::string_view text, int, bool, CellAlign) override { line_ += std::string(text) + "|"; }
    // NewLine moves the pending line into lines and starts a new one. Cells added after the last
    // NewLine never reach lines.
    void NewLine() override { lines.push_back(line_); line_.clear(); }
    void NewPage() override {}
    // ended lets a test check that the print routine finished its job.
    bool EndJob() override { ended = true; return true; }
    std::vector<std::string> lines;
    bool ended = false;
    std::string title_, line_;
};

// A small chart saved in a fresh folder, and a window over it.
struct Fixture {
    // file is built from dir.str(), which works because dir is declared before file and so is
    // constructed first. The chart is filled and saved to disk before the window opens, so the
    // window and reload start from the same chart: four accounts plus the 361 total, five rows in
    // all.
    explicit Fixture(int rights) : file(dir.str(), 2026) {
        // Rights are stored as the numeric string that cfgRights holds; see kAccountant and
        // kViewOnly.
        options.Set("cfgRights", std::to_string(rights));
        options.Set("ConstOrgName", "ТОВ Ромашка");
        chart.InsertAccount(Rec("301", "", 'A', 1000, 0, "Каса"));
        chart.InsertAccount(Rec("361", "1", 'A', 200, 0, "Покупці"));
        chart.InsertAccount(Rec("631", "", 'P', 0, 1200, "Постачальники"));
        chart.InsertAccount(Rec("01", "", 'F', 50, 0, "Орендовані"));
        // The save uses its own prompt, so prompt, which tests read through last() and messages(),
        // holds only what the window itself says.
        ScriptedPrompt quiet;
        file.Save(chart, quiet, Lang::Russian);
        window = std::make_unique<TFPlan>(chart, file, options, prompt, clipboard);
    }
    // Commands and panel fields are looked up by object name, so these names are part of what the
    // tests check.
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    QLineEdit* edit(const char* name) const { return window->panel()->findChild<QLineEdit*>(name); }
    // select makes the row of the given code current. The row number comes from the chart's
    // IndexOf, which relies on the model rows following chart order: "361/1" gives row 3.
    void select(const char* code) const {
        window->grid()->setCurrentIndex(window->model()->index(chart.IndexOf(ParseCode(code)), 0));
    }
    // reload reads the chart back through a new ChartFile over the same folder and year, so it
    // sees only what reached disk and not the in-memory chart the window edits.
    Chart reload() const {
        Chart c;
        ScriptedPrompt quiet;
        ChartFile(dir.str(), 2026).Load(c, false, quiet, Lang::Russian);
        return c;
    }

    test::TempDir dir;
    ChartFile file;
    Options options;
    Chart chart;
    // prompt answers yes to questions, so deletes are confirmed. The delete test builds a
    // ScriptedPrompt(false) when it needs a refusal.
    ScriptedPrompt prompt{true};
    MemoryClipboard clipboard;
    // window is declared last, so it is destroyed first, before the chart, file, options, prompt
    // and clipboard it holds references to.
    std::unique_ptr<TFPlan> window;
};

// These are the values stored in cfgRights: 1 allows editing and 2 allows viewing only.
constexpr int kAccountant = 1;
constexpr int kViewOnly = 2;

// Cell reads the display text of one column in the row of the given code: Cell(f, "631",
// ChartColumn::Credit) gives "1 200.00".
QString Cell(const Fixture& f, const char* code, ChartColumn column) {
    return f.window->model()->index(f.chart.IndexOf(ParseCode(code)), static_cast<int>(column)).data().toString();
}

} // namespace

class TestChartWindow : public QObject {
    Q_OBJECT

private slots:
    // Every test starts in Russian because languageChangeRelabels switches the process-wide UI
    // language to Ukrainian.
    void init() { ui::SetUiLanguage(Lang::Russian); }

    void showsTheChartInChartOrder() {
        Fixture f(kAccountant);
        // The tester checks model invariants for as long as it lives and reports any breach as a
        // QtTest failure.
        QAbstractItemModelTester tester(f.window->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f.window->model()->rowCount(), 5);  // 361 was added for 361/1
        QStringList codes;
        for (int r = 0; r < 5; ++r) codes << f.window->model()->index(r, 0).data().toString();
        // Chart order puts "01" first and places the total row 361 just before its sub-account
        // 361/1.
        QCOMPARE(codes, QStringList({"01", "301", "361", "361/1", "631"}));
        QCOMPARE(Cell(f, "301", ChartColumn::Name), QString("Каса"));
        QCOMPARE(Cell(f, "361/1", ChartColumn::Type), QString("активный"));
        QCOMPARE(Cell(f, "361", ChartColumn::Debit), QString("200.00"));
        // Amounts show two decimals and a space between thousands groups, so 1200 becomes "1
        // 200.00".
        QCOMPARE(Cell(f, "631", ChartColumn::Credit), QString("1 200.00"));
        // Row 2 is 361, the total that was created for 361/1.
        QVERIFY(f.window->model()->index(2, 0).data(Qt::FontRole).value<QFont>().bold());  // the summary row
        QCOMPARE(f.window->model()->headerData(0, Qt::Horizontal).toString(), QString("Счет"));
        // The panel shows the current row.
        f.select("631");
        QCOMPARE(f.edit("code")->text(), QString("631"));
        QCOMPARE(f.edit("name")->text(), QString("Постачальники"));
    }

    void viewOnlyRightsDisableEveryChange() {
        Fixture f(kViewOnly);
        for (const char* name : {"actNew", "actSave", "actDelete"}) QVERIFY2(!f.action(name)->isEnabled(), name);
        for (const char* name : {"actCopy", "actFind", "actFindNext", "actReread", "actCheckBalance"})
            QVERIFY2(f.action(name)->isEnabled(), name);
        // Printing stays disabled until setPrintHost supplies a host, as copyPrintAndFind shows.
        QVERIFY(!f.action("actPrint")->isEnabled());  // no print host yet
        QVERIFY(!f.edit("name")->isEnabled());
        f.select("301");
        // Under view-only rights both calls return false, and the reload below confirms that
        // nothing on disk changed.
        QVERIFY(!f.window->saveRecord());
        QVERIFY(!f.window->deleteRecord());
        QCOMPARE(f.reload().Records(), f.chart.Records());

        // A second fixture with accountant rights, in its own folder, shows the same three
        // commands enabled.
        Fixture a(kAccountant);
        for (const char* name : {"actNew", "actSave", "actDelete"}) QVERIFY2(a.action(name)->isEnabled(), name);
        QVERIFY(a.edit("name")->isEnabled());
        // The administrator mode lifts the view-only restriction.
        f.window->setAdminMode(true);
        // Admin mode turns the command on in the view-only window f.
        QVERIFY(f.action("actSave")->isEnabled());
        // Every command has a shortcut and a place in the menu.
        for (QAction* act : f.window->findChildren<QAction*>()) {
            // Only actions whose object names start with "act" are checked. A non-empty
            // associatedObjects list means the action was added to at least one widget, such as a
            // menu.
            if (act->objectName().startsWith("act")) {
                QVERIFY2(!act->shortcut().isEmpty(), qPrintable(act->objectName()));
                QVERIFY2(!act->associatedObjects().isEmpty(), qPrintable(act->objectName()));
            }
        }
    }

    void editKeepsTheOpeningAndSavesAtOnce() {
        Fixture f(kAccountant);
        f.select("361/1");
        f.edit("name")->setText("Дебітори");
        // saveRecord writes to disk at once, and the reload proves it without any separate save
        // command.
        QVERIFY(f.window->saveRecord());
        const Chart saved = f.reload();
        const ChartRecord* r = saved.FindAccount(ParseCode("361/1"));
        QVERIFY(r);
        QCOMPARE(QString::fromStdString(r->Name()), QString("Дебітори"));
        // Renaming keeps the opening debit of 200 on 361/1, and the total 361 still holds 200.
        QCOMPARE(r->Debet(), 200.0);
        QCOMPARE(saved.FindAccount(ParseCode("361"))->Debet(), 200.0);

        // A new sub-account: the synthetic total follows at once.
        f.window->newRecord();
        // After newRecord the code, name and type must all be set before saveRecord.
        f.edit("code")->setText("361/2");
        f.edit("name")->setText("Інші");
        // Index 1 of the type combo is the active type 'A'.
        f.window->panel()->findChild<QComboBox*>("type")->setCurrentIndex(1);  // A
        QVERIFY(f.window->saveRecord());
        // The five rows plus 361/2 give six; 361 already exists as a total, so no other row is
        // added.
        QCOMPARE(f.reload().AccountCount(), 6);
        // After the save the panel stays on the new record.
        QCOMPARE(f.edit("code")->text(), QString("361/2"));
    }

    void badInputIsRefusedWithTheMessage() {
        Fixture f(kAccountant);
        f.window->newRecord();
        f.edit("code")->setText("40");
        // A new record has no type yet, so the type check fails first and its message is the last
        // prompt.
        QVERIFY(!f.window->saveRecord());
        QCOMPARE(QString::fromStdString(f.prompt.last()), QString("не задан тип счета!"));
        // Index 2 picks a type, so the next checks get as far as the code.
        f.window->panel()->findChild<QComboBox*>("type")->setCurrentIndex(2);
        f.edit("code")->setText("");
        QVERIFY(!f.window->saveRecord());
        // In prompt messages "\r" separates lines, and find is used because the message may go on
        // after this text.
        QVERIFY(f.prompt.last().find("Не задан счет!\rнужно указать номер счета") != std::string::npos);
        f.edit("code")->setText("4000");  // too long for an account
        QVERIFY(!f.window->saveRecord());
        // None of the three refused saves reached disk: there are still five accounts.
        QCOMPARE(f.reload().AccountCount(), 5);
        // Renaming the code onto another account is refused.
        f.select("301");
        // Giving 301 the code of an existing account is refused with a message naming that code.
        f.edit("code")->setText("631");
        QVERIFY(!f.window->saveRecord());
        QCOMPARE(QString::fromStdString(f.prompt.last()), QString("Счет 631 уже есть в Плане счетов"));
    }

    void deleteAsksAndFollowsTheVisibilityRule() {
        Fixture f(kAccountant);
        f.select("301");
        // A second window over the same chart uses a prompt that answers no. The question is still
        // asked, and the refusal leaves the account in place.
        ScriptedPrompt no(false);
        TFPlan refusing(f.chart, f.file, f.options, no, f.clipboard);
        refusing.grid()->setCurrentIndex(refusing.model()->index(f.chart.IndexOf(ParseCode("301")), 0));
        QVERIFY(!refusing.deleteRecord());
        // The question shows the code and the quoted name, with "\r" as the line break.
        QCOMPARE(QString::fromStdString(no.last()), QString("Вы действительно хотите удалить счет\r301 \"Каса\" ?"));
        QCOMPARE(f.chart.AccountCount(), 5);

        QVERIFY(f.window->deleteRecord());
        // This is checked on the reloaded file, so it shows what the delete wrote to disk.
        QCOMPARE(f.reload().IndexOf(ParseCode("301")), 4);

        // An account hidden from other workstations, with the restriction on.
        f.select("631");
        // Unticking "visible" and saving marks 631 as hidden from other workstations.
        f.window->panel()->findChild<QCheckBox*>("visible")->setChecked(false);
        QVERIFY(f.window->saveRecord());
        // The restriction is switched on only after that save, so the save is not blocked.
        // Deleting the hidden account is then refused with a message, and 631 stays on disk.
        f.options.SetBool("admRestrSheets", true);
        f.select("631");
        QVERIFY(!f.window->deleteRecord());
        QCOMPARE(QString::fromStdString(f.prompt.last()), QString("Вы не имеете права удалять этот счет!"));
        QVERIFY(f.reload().FindAccount(ParseCode("631")));
    }

    void copyPrintAndFind() {
        Fixture f(kAccountant);
        // copyToClipboard puts the whole grid on the clipboard as tab-separated text: the header
        // row first, every line ending in "\r\n".
        f.window->copyToClipboard();
        const QString text = QString::fromStdString(f.clipboard.Text());
        QVERIFY(text.startsWith("Счет\tНаименование\tТип\t"));
        // Zero amounts are blank, as the settings ask by default.
        QVERIFY(text.contains("\r\n361/1\tПокупці\tактивный\t\t200.00\t\r\n"));
        // The copy ends with a "распечатано" footer line.
        QVERIFY(text.contains("\r\nраспечатано "));

        RecordingSink sink;
        // The host runs the print routine at once on the recording sink, so triggering actPrint
        // fills sink before trigger returns.
        f.window->setPrintHost([&sink](const srw::ui::PrintRoutine& routine) { routine(sink); });
        QVERIFY(f.action("actPrint")->isEnabled());
        f.action("actPrint")->trigger();
        QVERIFY(sink.ended);
        // The first line is the organisation from ConstOrgName, and the second is the title with
        // the fixture's year 2026.
        QCOMPARE(sink.lines.at(0), std::string("ТОВ Ромашка|"));
        QCOMPARE(sink.lines.at(1), std::string("План счетов на 2026 г.|"));
        // Three heading lines, plus one line for each of the five grid rows.
        QCOMPARE(sink.lines.size(), std::size_t(3 + 5));

        // Matching ignores case ("каса" finds "Каса"), and each search starts after the current
        // row.
        f.select("01");
        QVERIFY(f.window->findNext("каса"));
        QCOMPARE(f.edit("code")->text(), QString("301"));
        // "361" first hits the 361 row and then, on the next call, 361/1, so each call moves past
        // the last hit.
        QVERIFY(f.window->findNext("361"));
        QCOMPARE(f.edit("code")->text(), QString("361"));
        QVERIFY(f.window->findNext("361"));
        QCOMPARE(f.edit("code")->text(), QString("361/1"));
        // When nothing matches, findNext returns false.
        QVERIFY(!f.window->findNext("нема"));
    }

    void changedWriteOffMethodIsReported() {
        Fixture f(kAccountant);
        f.select("301");
        // Ticking goods and saving first makes 301 an account of material accounting, which is
        // when a later change of method is reported.
        f.window->panel()->findChild<QCheckBox*>("goods")->setChecked(true);
        QVERIFY(f.window->saveRecord());
        // messages() counts the prompts so far, and the next save must add exactly one.
        const int before = f.prompt.messages();
        f.select("301");
        f.window->panel()->findChild<QComboBox*>("method")->setCurrentIndex(2);  // LIFO
        QVERIFY(f.window->saveRecord());
        QCOMPARE(f.prompt.messages(), before + 1);
        QVERIFY(f.prompt.last().rfind("По данному счету материального учета был изменен метод списания", 0) == 0);
        // The method is kept in the kWriteOffMethodBits of GoodsSettings: combo index 2 is stored
        // as 0x02 there, and the opening debit of 1000 is left as it was.
        QCOMPARE(f.reload().FindAccount(ParseCode("301"))->GoodsSettings() & ChartRecord::kWriteOffMethodBits, 0x02);
        QCOMPARE(f.reload().FindAccount(ParseCode("301"))->Debet(), 1000.0);
    }

    void languageChangeRelabels() {
        Fixture f(kAccountant);
        QCOMPARE(f.window->windowTitle(), QString("План счетов"));
        // SetUiLanguage is process-wide. The open window relabels its title, actions, header,
        // cells and combo items without being rebuilt.
        ui::SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(f.window->windowTitle(), QString("План рахунків"));
        QCOMPARE(f.action("actSave")->text(), QString("Записати"));
        QCOMPARE(f.window->model()->headerData(0, Qt::Horizontal).toString(), QString("Рахунок"));
        QCOMPARE(Cell(f, "631", ChartColumn::Type), QString("пасивний"));
        // Item 5 of the type combo is the off-balance type.
        QCOMPARE(f.window->panel()->findChild<QComboBox*>("type")->itemText(5), QString("забалансовий"));
    }

    void balanceCheckReportsTheTotals() {
        Fixture f(kAccountant);
        // 1000 + 200 on the debit side, 1200 on the credit side; 01 is off-balance.
        QVERIFY(f.window->checkBalance());
        // Changing 301's opening to 1000.01 in the in-memory chart puts the assets at 1 200.01
        // against 1 200.00 on the liabilities side. The check then fails and reports both totals.
        f.chart.SetOpening(ParseCode("301"), 0, 1000.01);
        QVERIFY(!f.window->checkBalance());
        QCOMPARE(QString::fromStdString(f.prompt.last()),
                 QString("Не идет баланс по плану счетов!\rактив : 1 200.01\rпассив: 1 200.00"));
    }
};

// With QApplication included, QTEST_MAIN creates the QApplication object that widgets need before
// any test runs.
QTEST_MAIN(TestChartWindow)
#include "tst_chart_window.moc"

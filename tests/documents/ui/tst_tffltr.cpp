/*
 * Drives the document dialogs through their widgets. TFFltr edits a column filter line by line,
 * ColumnFilterProxy hides grid rows that fail it, TFUF asks report parameters and returns
 * name=value answers, and TFTFiltrZ searches for or edits one transaction by its key fields.
 * Widgets are found by object name: C1 and C2 with E2 and EB2 for the filter lines, E0 and E1 for
 * parameters, and names such as CTask, ESum or SelAnDeb for key fields. Each test starts in
 * Ukrainian, and several check that open dialogs relabel after a language switch.
 */
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include "documents/ui/ColumnFilterProxy.h"
#include "documents/ui/TFFltr.h"
#include "documents/ui/TFTFiltrZ.h"
#include "documents/ui/TFUF.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

namespace {

// Takes the dialog's OK from its QDialogButtonBox, the first one findChild finds.
QPushButton* OkButton(QWidget* w) {
    return w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The rows of a small register, as the callers feed them.
const std::vector<std::vector<QString>> kRows = {
    {QStringLiteral("ТОВ Ромашка"), QStringLiteral("1 200,00")},
    {QStringLiteral("ПП Волошка"), QStringLiteral("75,50")},
    {QStringLiteral("Notebook shop"), QStringLiteral("3000")},
};

// Feeds each row of kRows through the callers' protocol (clear, add the cells in column order,
// ask) and counts the rows that pass.
int PassingRows(TFFltr& f) {
    int n = 0;
    for (const auto& row : kRows) {
        f.ClearRow();
        for (const QString& cell : row) f.AddRowValue(cell);
        n += f.RowMatches() ? 1 : 0;
    }
    return n;
}

// A transaction for the key dialog: debit analytic letter 'O' with object 4, a blank credit letter
// and sum 500, at record 9 of month 2. The picker test relies on the letter and the object.
TranEntry Entry() {
    TranEntry e;
    e.rec.SetDay(3);
    e.rec.SetDebit(ParseCode("301"));
    e.rec.SetCredit(ParseCode("311"));
    e.rec.SetDebitLetter('O');
    e.rec.SetDebitObject(4);
    e.rec.SetCreditLetter(' ');
    e.rec.SetTask('0');
    e.rec.SetItem('A');
    e.rec.SetSum(500);
    e.rec.SetDoc("12    ");
    e.month = 2;
    e.recNo = 9;
    return e;
}

} // namespace

class TestDocumentDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { SetUiLanguage(Lang::Ukrainian); }

    void filterTicksALineAndDecidesRows() {
        TFFltr f;
        f.AddColumn(QStringLiteral("Назва"), 'C');
        f.AddColumn(QStringLiteral("Сума"), 'N');
        f.show();
        // With no line ticked there is nothing to apply, and the bound inputs of a line stay
        // hidden until it is ticked.
        QVERIFY(!OkButton(&f)->isEnabled());  // nothing to apply yet
        auto* sumInput = f.findChild<QLineEdit*>(QStringLiteral("E2"));
        QVERIFY(!sumInput->isVisible());

        f.findChild<QCheckBox*>(QStringLiteral("C2"))->setChecked(true);
        QVERIFY(sumInput->isVisible());
        QVERIFY(f.findChild<QLineEdit*>(QStringLiteral("EB2"))->isVisible());
        QVERIFY(OkButton(&f)->isEnabled());
        QCOMPARE(f.focusWidget(), sumInput);
        QTest::keyClicks(sumInput, QStringLiteral("100"));
        QTest::keyClick(sumInput, Qt::Key_Return);  // Enter is OK
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(f.Applied());
        QCOMPARE(PassingRows(f), 2);  // 1 200,00 and 3000 as numbers, not texts
        QCOMPARE(f.ConditionText(), QStringLiteral("Сума: 100..."));

        // The kept condition comes back, and unticking it may be applied.
        TFFltr again;
        again.AddColumn(QStringLiteral("Назва"), 'C');
        again.AddColumn(QStringLiteral("Сума"), 'N');
        // SetCondition finds lines by caption, ticks them and fills their inputs.
        again.SetCondition(QStringLiteral("Назва: note\tСума: 100..."));
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("C1"))->isChecked());
        again.findChild<QCheckBox*>(QStringLiteral("C2"))->setChecked(false);
        QVERIFY(OkButton(&again)->isEnabled());
        again.accept();
        // After accept, the input holds the typed "note" as NOTE.
        QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("E1"))->text(), QStringLiteral("NOTE"));
        QCOMPARE(PassingRows(again), 1);  // "NOTE" is a search, not a negation

        // An open dialog takes the new language's title at once.
        SetUiLanguage(Lang::Russian);
        QCOMPARE(again.windowTitle(), QStringLiteral("Фильтр"));
    }

    void proxyShowsOnlyThePassingRowsOfAGrid() {
        QStandardItemModel grid;
        for (const auto& row : kRows) {
            QList<QStandardItem*> items;
            for (const QString& cell : row) items << new QStandardItem(cell);
            grid.appendRow(items);
        }
        ColumnFilterProxy proxy;
        // The tester is attached before setSourceModel, so the model swap is checked as well.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&grid);
        QCOMPARE(proxy.rowCount(), 3);

        TFFltr f;
        f.AddColumn(QStringLiteral("Назва"), 'C');
        f.AddColumn(QStringLiteral("Сума"), 'N');
        // The two items are separated by a real tab character. Ромашка fails the name line, and
        // Notebook shop fails because 3000 is above 1000, leaving only Волошка.
        f.SetCondition(QStringLiteral("Назва: not ромашка	Сума: ...1000"));
        f.accept();
        proxy.setColumnFilter(f.filter());
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("ПП Волошка"));
        grid.item(0, 1)->setText(QStringLiteral("10"));  // the source changes: still not passing by name
        grid.appendRow({new QStandardItem(QStringLiteral("Ще одна")), new QStandardItem(QStringLiteral("5"))});
        // The proxy refilters when its source changes: row 0 still fails by name, and the new row
        // with amount 5 passes, giving 2.
        QCOMPARE(proxy.rowCount(), 2);
        proxy.clearColumnFilter();
        // Clearing the filter shows all four rows again.
        QCOMPARE(proxy.rowCount(), 4);
    }

    void parameterDialogMovesOnWithEnterAndRefusesABadNumber() {
        TFUF d;
        d.AddQuestion({"SUMA", "Сума", "10|x", "N2"});
        d.AddQuestion({"NAME", "Назва", "", "C"});
        d.show();
        auto* e0 = d.findChild<QLineEdit*>(QStringLiteral("E0"));
        auto* e1 = d.findChild<QLineEdit*>(QStringLiteral("E1"));
        // The default "10|x" is shown as 10.
        QCOMPARE(e0->text(), QStringLiteral("10"));
        e0->setFocus();
        e0->setText(QStringLiteral("12,5x"));
        QTest::keyClick(e0, Qt::Key_Return);
        // Enter in an input that is not the last moves on without checking the bad number.
        QCOMPARE(d.focusWidget(), e1);  // moved on, not accepted
        QVERIFY(d.isVisible());
        e1->setText(QStringLiteral("Ромашка"));
        QTest::keyClick(e1, Qt::Key_Return);  // last input: OK, but the number is bad
        QVERIFY(d.isVisible());
        // The error label appears, and the focus returns to the input that failed to read.
        QVERIFY(d.findChild<QLabel*>(QStringLiteral("Error"))->isVisible());
        QCOMPARE(d.focusWidget(), e0);
        e0->setText(QStringLiteral("12,5"));
        d.accept();
        // N2 writes 12,5 as 12.50.
        QCOMPARE(d.Answers(), QStringLiteral("SUMA=12.50\r\nNAME=Ромашка\r\n"));

        TFUF cancelled;
        cancelled.AddQuestion({"A", "a", "1", "C"});
        cancelled.show();
        // Escape rejects, so there is no answer list and the answer text is empty.
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        QVERIFY(!cancelled.answers());
        QVERIFY(cancelled.Answers().isEmpty());

        // No questions: nothing is shown, and nothing is asked.
        const auto none = AskParameters(nullptr, {}, {});
        QVERIFY(none && none->empty());
    }

    void askAllFillsTheInterpretersQuestions() {
        std::vector<RepQuestion> qs{{"D", "Дата", "1.2.2024", 'D', ""}, {"K", "Кількість", "", 'N', ""}};
        // AskRepQuestions runs a modal TFUF. The zero timer fires inside its loop and finds it as
        // the active modal widget.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TFUF*>(QApplication::activeModalWidget());
            if (!d) return;
            d->findChild<QLineEdit*>(QStringLiteral("E1"))->setText(QStringLiteral("3,5"));
            d->accept();
        });
        QVERIFY(AskRepQuestions(nullptr, qs));
        // The date default 1.2.2024, accepted untouched, comes back as 01.02.2024, and the typed
        // 3,5 as 3.5.
        QCOMPARE(qs[0].answer, std::string("01.02.2024"));
        QCOMPARE(qs[1].answer, std::string("3.5"));

        qs[1].answer = "kept";
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<TFUF*>(QApplication::activeModalWidget())) d->reject();
        });
        // On rejection AskRepQuestions returns false and leaves the earlier answers as they were.
        QVERIFY(!AskRepQuestions(nullptr, qs));
        QCOMPARE(qs[1].answer, std::string("kept"));
    }

    void keyDialogSearchBuildsKeysFromTickedFields() {
        TFTFiltrZ d(2);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("ключі фільтру"));
        auto* task = d.findChild<QLineEdit*>(QStringLiteral("ETask"));
        // A key input stays hidden until its tick box is checked.
        QVERIFY(!task->isVisible());
        d.findChild<QCheckBox*>(QStringLiteral("CTask"))->setChecked(true);
        QVERIFY(task->isVisible());
        QTest::keyClicks(task, QStringLiteral("$5"));
        d.findChild<QCheckBox*>(QStringLiteral("CSum"))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("ESum"))->setText(QStringLiteral("сто"));
        d.accept();
        // accept with an unreadable ticked sum keeps the dialog open and names the field in the
        // error label.
        QVERIFY(d.isVisible());  // the amount does not read
        QVERIFY(d.findChild<QLabel*>(QStringLiteral("Error"))->text().startsWith(QStringLiteral("сума")));
        d.findChild<QLineEdit*>(QStringLiteral("ESum"))->setText(QStringLiteral("500"));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.keys().Task(), 5);
        tranz t = Entry().rec;
        // Entry's task '0' differs from the key 5, so it fails until the task is set to 5.
        QVERIFY(!d.Matches(t));
        t.SetTask(5);
        QVERIFY(d.Matches(t));

        // Version 0: no workshop, no second column.
        TFTFiltrZ v0(0);
        v0.show();
        QVERIFY(!v0.findChild<QCheckBox*>(QStringLiteral("CCex"))->isVisible());
        QVERIFY(!v0.findChild<QCheckBox*>(QStringLiteral("CS2"))->isVisible());
    }

    void keyDialogEditsOneEntryAndRefusesBadInput() {
        TFTFiltrZ d(1);
        int picked = 0;
        // The picker gets the analytic letter and the current object, and returns a new object or
        // nothing. Here only 'O' with object 4 yields 8.
        d.setPicker([&](std::uint8_t letter, std::uint32_t current) -> std::optional<std::uint32_t> {
            ++picked;
            return letter == 'O' && current == 4 ? std::optional<std::uint32_t>(8) : std::nullopt;
        });
        // prepareEdit loads the entry for editing, so the tick boxes are disabled and the record
        // number is shown.
        d.prepareEdit(Entry());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("змінити проводку"));
        QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("CDay"))->isEnabled());
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("RecNo"))->text(), QStringLiteral("номер запису 9"));
        auto* day = d.findChild<QLineEdit*>(QStringLiteral("EDay"));
        QCOMPARE(day->text(), QStringLiteral("3"));
        auto* pickDeb = d.findChild<QPushButton*>(QStringLiteral("SelAnDeb"));
        QVERIFY(pickDeb->isVisible() && pickDeb->isEnabled());
        // The credit picker stays disabled because the credit letter is blank.
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("SelAnCred"))->isEnabled());  // no letter
        // Clicking calls the picker with 'O' and 4, and its answer 8 goes into the debit object
        // input.
        QTest::mouseClick(pickDeb, Qt::LeftButton);
        QCOMPARE(picked, 1);
        QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("EAObjDeb"))->text(), QStringLiteral("8"));

        // Day 45 is refused: the dialog stays open, the focus moves to the day input, and entry()
        // still equals the original.
        day->setText(QStringLiteral("45"));
        d.accept();
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), day);
        QCOMPARE(d.entry(), Entry());
        day->setText(QStringLiteral("28"));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // After a valid day, the entry takes both the new day and the picked object 8.
        QCOMPARE(d.entry().rec.Day(), 28);
        QCOMPARE(d.entry().rec.DebitObject(), 8);
        QCOMPARE(d.entry().rec.Sum(), 500.0);  // untouched
    }

    void keyDialogReadOnlyModeLetsNothingChange() {
        TFTFiltrZ d(2);
        d.setPicker([](std::uint8_t, std::uint32_t) { return std::optional<std::uint32_t>(1); });
        // MakeReadOnly before prepareEdit turns the edit into a view: no search button, and Cancel
        // reads as exit.
        d.MakeReadOnly();
        d.prepareEdit(Entry());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("технічна інформація про проводку"));
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("Search"))->isVisible());
        QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("вийти"));
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("SelAnDeb"))->isVisible());  // not an administrator
        // Every visible input must be read-only and every tick box disabled.
        for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
            if (!e->isVisible()) continue;
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        }
        for (QCheckBox* c : d.findChildren<QCheckBox*>()) QVERIFY(!c->isEnabled());
        auto* sum = d.findChild<QLineEdit*>(QStringLiteral("ESum"));
        // Typed keys are ignored, and Enter does not accept the dialog.
        QTest::keyClicks(sum, QStringLiteral("9"));
        QCOMPARE(sum->text(), QStringLiteral("500"));
        QTest::keyClick(sum, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.entry(), Entry());
        SetUiLanguage(Lang::Russian);
        QCOMPARE(d.windowTitle(), QStringLiteral("техническая информация о проводке"));
        QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("выход"));

        TFTFiltrZ disabled(1);
        // DisableAll followed by one setInputEnabled leaves only the sum input enabled, even after
        // prepareEdit.
        disabled.DisableAll();
        disabled.setInputEnabled(TranKeyField::Sum, true);
        disabled.prepareEdit(Entry());
        QVERIFY(!disabled.findChild<QLineEdit*>(QStringLiteral("EDay"))->isEnabled());
        QVERIFY(disabled.findChild<QLineEdit*>(QStringLiteral("ESum"))->isEnabled());
    }
};

QTEST_MAIN(TestDocumentDialogs)
#include "tst_tffltr.moc"

// The calculator window: results with the chosen decimals, the history, and
// pasting into the field of the window the user came from.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"
#include "templates/NameResolver.h"
#include "templates/ui/TFCalc.h"

using srw::ui::TFCalc;

class TestTFCalc : public QObject {
    Q_OBJECT

private:
    // Makes `w` the focus widget of an active window, as a click would.
    static void FocusIn(QWidget* w) {
        // The window is shown and made active, and focus is set before processing events. This
        // lets TFCalc observe the focus change as it would observe a user's click.
        w->window()->show();
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QCoreApplication::processEvents();
    }

private slots:
    // init runs before every test and restores Ukrainian, since escHidesAndLanguageChangeRelabels
    // switches the language to Russian.
    void init() { srw::ui::SetUiLanguage(srw::Lang::Ukrainian); }

    void enterShowsTheResultWithTheChosenDecimals() {
        TFCalc calc;
        calc.show();
        QApplication::setActiveWindow(&calc);
        auto* expr = calc.findChild<QLineEdit*>("expression");
        auto* result = calc.findChild<QLineEdit*>("result");
        QVERIFY(expr && result);
        calc.SetDecimals(3);
        // 1234.5678 + (0 - 0.5) = 1234.0678, shown with 3 decimals as "1 234.068".
        QTest::keyClicks(expr, "1234.5678+(0-0.5)");
        QTest::keyClick(expr, Qt::Key_Return);
        QVERIFY(calc.HasResult());
        QCOMPARE(result->text(), QString("1 234.068"));
        // SetDecimals reformats the result already shown, without computing it again.
        calc.SetDecimals(0);
        QCOMPARE(result->text(), QString("1 234"));
        calc.SetDecimals(8);
        QCOMPARE(result->text(), QString("1 234.06780000"));
        // PasteText keeps the chosen decimals but drops the thousands blank.
        QCOMPARE(calc.PasteText(), QString("1234.06780000"));

        srw::NumberFormat comma{',', ' ', 2, 3, false};
        calc.SetNumberFormat(comma);
        calc.SetDecimals(2);
        // Under the comma format, the input "1 234,5" is read as 1234.5, and twice that is shown
        // as "2 469,00".
        QVERIFY(calc.Calculate("1 234,5*2"));
        QCOMPARE(result->text(), QString("2 469,00"));
    }

    void historyGrowsWithGoodResultsOnly() {
        TFCalc calc;
        QVERIFY(calc.Calculate("10/4"));
        QVERIFY(calc.Calculate("2^10"));
        // An unbalanced parenthesis fails. It adds no history line, shows the error status and
        // clears HasResult.
        QVERIFY(!calc.Calculate("2*(3"));
        QCOMPARE(calc.History(), QStringList({"10/4 = 2.50", "2^10 = 1 024.00"}));
        auto* status = calc.findChild<QLabel*>("status");
        QVERIFY(status->text().startsWith(QString::fromUtf8("помилка розрахунку: ")));
        QVERIFY(!calc.HasResult());
        calc.SetDecimals(1);
        // History lines are reformatted with the current decimals: 10/4 becomes "2.5" once
        // decimals are set to 1.
        QCOMPARE(calc.History().first(), QString("10/4 = 2.5"));
        calc.ClearHistory();
        QVERIFY(calc.History().isEmpty());
    }

    void namesAndPromptsGoThroughTheEvaluator() {
        TFCalc calc;
        srw::FunctionResolver names([](std::string_view name, std::string_view args) -> std::optional<double> {
            if (name == "X" && args == "3") return 1.5;
            return std::nullopt;
        });
        srw::ScriptedPrompt prompt(true);
        prompt.setValues({"7"});
        calc.SetResolver(&names);
        calc.SetPrompt(&prompt);
        // The resolver answers X(3) with 1.5, and NOSUCH adds nothing, so 1.5 * 4 gives 6.
        QVERIFY(calc.Calculate("X(3)*4+NOSUCH"));
        QCOMPARE(calc.Value(), 6.0);
        // The "?" term asks the prompt with "Ставка" as its text, and the scripted answer 7 is the
        // result.
        QVERIFY(calc.Calculate("?Ставка%%100"));
        QCOMPARE(calc.Value(), 7.0);
        QCOMPARE(prompt.last(), std::string("Ставка"));
    }

    void pasteGoesIntoTheLineEditOfAnotherWindow() {
        QWidget other;
        auto* layout = new QVBoxLayout(&other);
        auto* edit = new QLineEdit(&other);
        auto* readOnly = new QLineEdit(&other);
        readOnly->setReadOnly(true);
        layout->addWidget(edit);
        layout->addWidget(readOnly);
        edit->setText("sum ");

        TFCalc calc;
        // Nothing has been computed yet, so there is no result to paste.
        QVERIFY(!calc.PasteResult());  // nothing computed yet
        FocusIn(edit);
        // The read-only field and the calculator's own expression field gain focus after edit, yet
        // PasteTarget stays on edit.
        FocusIn(readOnly);  // not a field one can paste into
        FocusIn(calc.findChild<QLineEdit*>("expression"));
        QCOMPARE(calc.PasteTarget(), static_cast<QWidget*>(edit));

        QVERIFY(calc.Calculate("2*21"));
        // F9 pastes the result after the text already in the field, giving "sum 42.00".
        QTest::keyClick(calc.findChild<QLineEdit*>("expression"), Qt::Key_F9);
        QCOMPARE(edit->text(), QString("sum 42.00"));
    }

    void pasteGoesIntoTheCurrentCellOfAGrid() {
        // The grid's current cell is the paste target. A cell whose item is not editable is
        // refused, and its text is kept.
        TFCalc calc;  // permanent: it exists before the user works in the grid
        QStandardItemModel model(2, 2);
        auto* locked = new QStandardItem("locked");
        locked->setEditable(false);
        model.setItem(1, 1, locked);
        QTableView grid;
        grid.setModel(&model);
        grid.setCurrentIndex(model.index(0, 1));
        FocusIn(&grid);
        calc.show();
        QApplication::setActiveWindow(&calc);
        QVERIFY(calc.Calculate("1000/8"));
        QVERIFY(calc.PasteResult());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("125.00"));

        grid.setCurrentIndex(model.index(1, 1));
        QVERIFY(!calc.PasteResult());
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString("locked"));
    }

    void escHidesAndLanguageChangeRelabels() {
        TFCalc calc;
        calc.show();
        QApplication::setActiveWindow(&calc);
        // The window stays on top of others. Changing the language relabels its buttons at once,
        // and Esc hides it rather than destroying it.
        QVERIFY(calc.windowFlags() & Qt::WindowStaysOnTopHint);
        auto* paste = calc.findChild<QPushButton*>("paste");
        QCOMPARE(paste->text(), QString::fromUtf8("Вст&авити"));
        srw::ui::SetUiLanguage(srw::Lang::Russian);
        QCOMPARE(paste->text(), QString::fromUtf8("Вст&авить"));
        QTest::keyClick(calc.findChild<QLineEdit*>("expression"), Qt::Key_Escape);
        QVERIFY(!calc.isVisible());
    }
};

QTEST_MAIN(TestTFCalc)
#include "tst_tfcalc.moc"

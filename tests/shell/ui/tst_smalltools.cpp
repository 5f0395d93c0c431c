/*
 * Drives the shell's small tools with the Ukrainian interface: the developer box, the text editor
 * and its search, the number and choice prompt, the tax code panel, the bulls-and-cows panel and
 * the find dialog. Each test calls the widget's own methods or clicks its buttons and checks
 * texts, state, signals or file bytes. RecordingStatus keeps the last status line so the tax
 * panel's messages can be read back.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "shell/Session.h"
#include "shell/ui/ShellDialogs.h"

#include <fstream>
#include <iterator>

#include "shell/ui/BullsCowsPanel.h"
#include "shell/ui/TFTE.h"
#include "shell/ui/TaxCodePanel.h"
#include "storage/common/StatusSink.h"
#include "shell/ui/TFZapros.h"
#include "shell/ui/TMFind.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

namespace {
class RecordingStatus : public StatusSink {
public:
    // Each call replaces the line, so an empty text after hide() shows that the panel cleared the
    // status.
    void ShowStatus(std::string_view text) override { line = text; }
    void ProgressStart(std::string_view, std::int64_t) override {}
    void ProgressStep(std::int64_t) override {}
    void ProgressEnd() override {}
    bool StatusBusy() const override { return false; }
    std::string line;
};

// Reads in binary mode so the CR LF and the single-byte letters are compared exactly as stored.
std::string ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

class TestSmallTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUiLanguage(Lang::Ukrainian); }

    // The maker's box has a second button (administrator mode); Esc still
    // closes it, and asks for nothing.
    void developerBoxClosesOnEscape() {
        Session session;
        int boxes = 0;
        QTimer esc;
        // ShowDeveloperBox runs its own modal loop, so the timer fires inside it and presses Esc
        // on whatever modal is on top; a count of one shows that Esc closed the box and no
        // question followed.
        connect(&esc, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++boxes;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        esc.start(30);
        ShowDeveloperBox(nullptr, session, nullptr);
        esc.stop();
        QCOMPARE(boxes, 1);
        QVERIFY(!session.rights.administrator());
    }

    void editorKeepsWindows1251AndCrLf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        std::ofstream(path.toStdString(), std::ios::binary) << "\xd1\xe0\xeb\xfc\xe4\xee\xf0\r\n";  // "Сальдор"
        TFTE editor;
        QVERIFY(editor.openFile(path));
        QCOMPARE(editor.editor()->toPlainText(), QStringLiteral("Сальдор\n"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("редактор - notes.txt"));
        editor.editor()->moveCursor(QTextCursor::End);
        editor.editor()->insertPlainText(QStringLiteral("рядок"));
        QVERIFY(editor.windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(editor.save());
        // The first line and its CR LF are written back as they were read, then the typed word in
        // the same single-byte encoding, with no line end added since none was typed.
        QCOMPARE(ReadBytes(path), std::string("\xd1\xe0\xeb\xfc\xe4\xee\xf0\r\n\xf0\xff\xe4\xee\xea"));
        QVERIFY(!editor.windowTitle().endsWith(QStringLiteral(" *")));
    }

    void editorFindsForwardBackwardAndFromTheStart() {
        TFTE editor;
        editor.setText(QStringLiteral("один два один Один"));
        TMFind::Request r;
        r.text = QStringLiteral("один");
        // Each search starts after the current selection: "один" is found at 0, then at 9, then
        // "Один" at 14, passing over "два" at 5.
        QVERIFY(editor.find(r));
        QCOMPARE(editor.editor()->textCursor().selectionStart(), 0);
        QVERIFY(editor.find(r));
        QCOMPARE(editor.editor()->textCursor().selectionStart(), 9);
        QVERIFY(editor.find(r));  // case-blind by default
        QCOMPARE(editor.editor()->textCursor().selectionStart(), 14);
        r.caseSensitive = true;
        r.wholeText = true;
        // With wholeText set the search starts over from the top, so the case-sensitive match is
        // again the one at 0.
        QVERIFY(editor.find(r));
        QCOMPARE(editor.editor()->textCursor().selectionStart(), 0);
        r.wholeText = false;
        r.backward = true;
        QVERIFY(!editor.find(r));  // nothing before the first
        r.text = QStringLiteral("нема");
        QVERIFY(!editor.find(r));
    }

    void promptAsksForANumberAndRefusesText() {
        TFZapros dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Запрос"));
        dialog.askNumber(QStringLiteral("Сума?"), 5);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Edit"));
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("Error"));
        dialog.show();
        edit->setText(QStringLiteral("12x"));
        // accept() refuses text that is not a number: the dialog stays shown and the error label
        // quotes what was typed.
        dialog.accept();
        QVERIFY(dialog.isVisible());  // stays open
        QVERIFY(error->isVisible());
        QVERIFY(error->text().contains(QStringLiteral("12x")));
        edit->setText(QStringLiteral("1 234,5"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A space between digit groups and a comma as the decimal mark are both read, so "1 234,5"
        // gives 1234.5.
        QCOMPARE(dialog.number(), 1234.5);

        TFZapros choice;
        choice.askChoice(QStringLiteral("Місяць?"), {QStringLiteral("січень"), QStringLiteral("лютий")}, 1);
        QCOMPARE(choice.choice(), 1);
        QCOMPARE(choice.text(), QStringLiteral("лютий"));
    }

    void taxCodePanelConvertsBothWays() {
        RecordingStatus status;
        TaxCodePanel panel(status);
        panel.show();
        QCOMPARE(QString::fromStdString(status.line),
                 QStringLiteral("Введіть код платника та дізнаєтесь про його день народження!"));
        panel.setCode(QStringLiteral("2845612375"));
        // With only the code set, convert() fills the birth date and the sex; with the code
        // cleared and a date given, it works the other way.
        panel.convert();
        QCOMPARE(panel.birth(), QDate(1977, 11, 28));
        QCOMPARE(panel.sex(), QStringLiteral("M"));
        panel.setCode(QString());
        panel.setBirth(QDate(1900, 1, 1));
        panel.convert();
        QCOMPARE(panel.code(), QStringLiteral("00001"));
        panel.hide();
        QVERIFY(status.line.empty());
    }

    void bullsAndCowsPanelPlaysAGame() {
        BullsCowsPanel panel;
        panel.setGame(*BullsAndCows::WithSecret("1234"));
        panel.guess(QStringLiteral("1122"));
        // A guess with repeated digits is refused with a message and adds no line to the history.
        QVERIFY(panel.history().isEmpty());
        QCOMPARE(panel.message(), QStringLiteral("Потрібно чотири різні цифри"));
        panel.guess(QStringLiteral("1243"));
        // Against 1234, the guess 1243 has 1 and 2 in place (two bulls) and 4 and 3 in the wrong
        // places (two cows); the exact guess then ends the game on the second try.
        panel.guess(QStringLiteral("1234"));
        QCOMPARE(panel.history(), QStringList({QStringLiteral("1: 1243 - биків 2, корів 2"),
                                               QStringLiteral("2: 1234 - биків 4, корів 0")}));
        QCOMPARE(panel.message(), QStringLiteral("Вгадано за 2 спроб(и)!"));
    }

    void findDialogRelabelsAndReportsTheRequest() {
        TMFind dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Пошук"));
        SetUiLanguage(Lang::Russian);
        // The title changes on SetUiLanguage without reopening the dialog; the language is set
        // back so the rest of the test reads Ukrainian texts.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Поиск"));
        SetUiLanguage(Lang::Ukrainian);
        QSignalSpy spy(&dialog, &TMFind::findRequested);
        dialog.setText(QStringLiteral("рахунок"));
        auto* find = dialog.findChildren<QPushButton*>().first();
        // The first push button found is taken as the find button; its click emits findRequested
        // once, with a Request holding the typed text.
        find->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<TMFind::Request>().text, QStringLiteral("рахунок"));
    }
};

QTEST_MAIN(TestSmallTools)
#include "tst_smalltools.moc"

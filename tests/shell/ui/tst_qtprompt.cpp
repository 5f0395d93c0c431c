// Message boxes of the core: names from shared files are shown as they are
// written, never read as markup.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "shell/ui/QtPrompt.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

// Checks that a warning whose text looks like HTML is shown with the tags as literal characters.
class TestQtPrompt : public QObject {
    Q_OBJECT

private slots:
    void namesAreShownAsPlainText() {
        SetUiLanguage(Lang::Russian);
        QtPrompt prompt;
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer driver;
        // Message blocks in a modal loop, so a timer running inside that loop reads the active
        // box's format and text and then accepts it, letting Message return.
        connect(&driver, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                box->accept();
            }
        });
        driver.start(20);
        // If the box used rich text, the tags would become formatting and the text read back would
        // lose them.
        prompt.Message(MessageKind::Warning, "счет <b>361</b> не найден");
        driver.stop();
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QStringLiteral("счет <b>361</b> не найден"));
    }
};

QTEST_MAIN(TestQtPrompt)
#include "tst_qtprompt.moc"

// Printing a form from a window: the questions are asked, the form is laid
// out once and shown in the print preview with the answers in it.

#include <QApplication>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>

#include "ledger/Options.h"
#include "reports/print/ui/TFPRN.h"
#include "storage/common/CodePage.h"
#include "storage/ui/UiText.h"
#include "templates/ui/TemplateRunner.h"

using namespace srw;
using namespace srw::ui;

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
            out << Utf8ToWin1251("0\t0\t0\t?Номер доручення,17\tNOM\r\n"
                                 "20\t15\t170\tДОРУЧЕННЯ N+@NOM\r\n"
                                 "20\t25\t170\tза+@M\r\n");
        }
        Options options;
        TemplateRunSetup setup;
        setup.options = &options;
        setup.currentFolder = dir.path().toStdString();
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
                QCOMPARE(ask->textValue(), QStringLiteral("17"));
                ask->accept();
            } else if (auto* preview = qobject_cast<TFPRN*>(modal)) {
                pages = preview->model().PageCount();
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
        QVERIFY2(texts.contains(QStringLiteral("ДОРУЧЕННЯ N 17")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("за 3")), qPrintable(texts.join(QLatin1Char('|'))));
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
            if (qobject_cast<TFPRN*>(modal)) sawPreview = true; else ++messages;
            modal->close();
        });
        driver.start(20);
        QVERIFY(!RunTemplateFile(nullptr, "/nonexistent/FORM.REP", setup));
        driver.stop();
        QCOMPARE(messages, 1);
        QVERIFY(!sawPreview);
    }
};

QTEST_MAIN(TestTemplateRunner)
#include "tst_template_runner.moc"

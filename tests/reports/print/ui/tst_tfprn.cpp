// The print preview: what it shows and decides (page labels, navigation,
// the print range and its bad input, zoom limits, language), that paging
// never runs the report again, and that a PDF gets every page.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ledger/Options.h"
#include "reports/print/PrintJob.h"
#include "reports/print/ui/PdfOutput.h"
#include "reports/print/ui/QtFontMetricsSource.h"
#include "reports/print/ui/TFPRN.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

namespace {

// `lines` lines of text, numbered; counts how often it runs.
struct CountingReport {
    // The default of 9 lines makes three pages with TextThreePages.
    int lines = 9;
    // Counts every run of the report, so a test can prove that paging or printing never lays it
    // out again.
    int* runs;
    void operator()(PrintSink& sink) const {
        ++*runs;
        // The title and the cells contain markup characters, so the tests can check that they are
        // shown literally.
        sink.BeginJob("Оборотна <b>відомість</b>");
        for (int i = 1; i <= lines; ++i) {
            sink.AddCell("line " + std::to_string(i) + " <b>A&B</b>", 0, false, CellAlign::Left);
            sink.NewLine();
        }
        sink.EndJob();
    }
};

PrintSettings TextThreePages() {
    PrintSettings s;
    s.output = PrintOutput::File;
    s.linesPerSheet = 3;
    s.textLeftMargin = 0;
    return s;
}

int PdfPages(const QString& path) {
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    // Uses pdfinfo when it is installed and reads its "Pages:" line.
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished(20000);
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
        if (m.hasMatch()) return m.captured(1).toInt();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Otherwise it counts "/Type /Page" objects in the raw bytes. The lookahead skips "/Pages",
    // the page-tree node. Latin-1 keeps one character per byte.
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

} // namespace

class TstTfprn : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test slot, so the language change in languageSwitchRelabels does not carry
    // into the tests after it.
    void init() { SetUiLanguage(Lang::Russian); }

    void pageLabelsAndNavigationWithoutRerunningTheReport() {
        int runs = 0;
        FixedPitchMetrics metrics;
        const CountingReport report{9, &runs};
        // Render runs the report once, and the preview works from that model, given the same
        // report so that it can lay it out again.
        TFPRN w(Render("", report, TextThreePages(), metrics), TextThreePages(), report, metrics);
        QCOMPARE(runs, 1);
        auto* lpg = w.findChild<QLabel*>("LPg");
        auto* lpages = w.findChild<QLabel*>("LPages");
        auto* prev = w.findChild<QAction*>("prev");
        auto* next = w.findChild<QAction*>("Next");
        QCOMPARE(lpages->text(), QString("3"));
        QCOMPARE(lpg->text(), QString("1"));
        QVERIFY(!prev->isEnabled());
        QVERIFY(next->isEnabled());
        next->trigger();
        next->trigger();
        QCOMPARE(lpg->text(), QString("3"));
        QVERIFY(!next->isEnabled());
        QVERIFY(prev->isEnabled());
        next->trigger();  // nothing beyond the last page
        QCOMPARE(w.shownPage(), 3);
        prev->trigger();
        QCOMPARE(lpg->text(), QString("2"));
        QCOMPARE(runs, 1);
        // Names are shown as they are, never as markup.
        QVERIFY(w.findChild<QPlainTextEdit*>("Memo")->toPlainText().startsWith("line 4 <b>A&B</b>\n"));
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Печать: \"Оборотна <b>відомість</b>\""));
    }

    void printRangeAndItsBadInput() {
        int runs = 0;
        FixedPitchMetrics metrics;
        const CountingReport report{9, &runs};
        TFPRN w(Render("", report, TextThreePages(), metrics), TextThreePages(), report, metrics);
        std::vector<std::pair<int, int>> printed;
        w.setRangeSink([&](int from, int to) {
            printed.emplace_back(from, to);
            return true;
        });
        auto* from = w.findChild<QLineEdit*>("PFrom");
        auto* to = w.findChild<QLineEdit*>("PTo");
        QCOMPARE(from->text(), QString("1"));
        QCOMPARE(to->text(), QString("3"));

        // The first request covers pages 1 to 3.
        QVERIFY(w.printAllPages());  // the first range is every page
        const struct {
            const char* from;
            const char* to;
        } bad[] = {{"abc", "2"}, {"1", ""}, {"0", "2"}, {"3", "2"}};
        for (const auto& b : bad) {
            from->setText(b.from);
            to->setText(b.to);
            // Each bad input is rejected: a non-number, an empty field, page 0, and a start after
            // the end. The fields go back to 1 and 3, and a message is shown.
            QVERIFY(!w.printInterval());
            QCOMPARE(from->text(), QString("1"));
            QCOMPARE(to->text(), QString("3"));
            QVERIFY(!w.findChild<QLabel*>("message")->text().isEmpty());
        }
        from->setText("2");
        to->setText("7");
        w.findChild<QAction*>("PrInterval")->trigger();
        w.showPage(3);
        w.findChild<QAction*>("SpeedButton1")->trigger();
        w.findChild<QAction*>("SpeedButton2")->trigger();  // the range stays: page 3 only
        // The interval 2 to 7 reaches the sink as 2 to 3. After page 3 is shown, SpeedButton1 asks
        // for 3 to 3.
        const std::vector<std::pair<int, int>> expected = {{1, 3}, {2, 3}, {3, 3}, {3, 3}};
        QCOMPARE(printed, expected);
        QCOMPARE(runs, 1);
    }

    void zoomLimits() {
        int runs = 0;
        FixedPitchMetrics metrics;
        const CountingReport report{9, &runs};
        TFPRN text(Render("", report, TextThreePages(), metrics), TextThreePages(), report, metrics);
        auto* in = text.findChild<QAction*>("Bolshe");
        auto* out = text.findChild<QAction*>("Menshe");
        in->trigger();
        // One step in reaches the 10-point limit, and two steps out reach 6 points. Each limit
        // disables its button.
        QVERIFY(!in->isEnabled());  // 10 points
        out->trigger();
        out->trigger();
        QVERIFY(!out->isEnabled());  // 6 points
        QVERIFY(in->isEnabled());

        QtFontMetricsSource qtMetrics;
        const PrintSettings graphic;
        TFPRN page(Render("", report, graphic, qtMetrics), graphic, report, qtMetrics);
        auto* img = page.findChild<QLabel*>("Img");
        auto* gin = page.findChild<QAction*>("Bolshe");
        auto* gout = page.findChild<QAction*>("Menshe");
        for (int i = 0; i < 10 && gin->isEnabled(); ++i) gin->trigger();
        QVERIFY(!gin->isEnabled());
        // Zooming in stops at 1:1, the 1000 x 1400 pixmap.
        QCOMPARE(img->pixmap().size(), QSize(1000, 1400));  // 1:1, not beyond
        for (int i = 0; i < 20 && gout->isEnabled(); ++i) gout->trigger();
        QVERIFY(!gout->isEnabled());
        QVERIFY(img->pixmap().width() < 101);

        // Double-click fits the page into the window; again, 1:1.
        page.resize(500, 500);
        QTest::mouseDClick(img, Qt::LeftButton);
        QVERIFY(page.findChild<QAction*>("Stretch")->isChecked());
        // While the page is fitted to the window, both zoom buttons are disabled.
        QVERIFY(!gin->isEnabled() && !gout->isEnabled());
        QTest::mouseDClick(img, Qt::LeftButton);
        QCOMPARE(img->pixmap().size(), QSize(1000, 1400));
        // The text preview has no page image, so fitting to the window is not offered.
        QVERIFY(!text.findChild<QAction*>("Stretch")->isEnabled());
    }

    // A page to read, not a thumbnail: the preview opens with the page as
    // wide as the window and follows the window until the user zooms.
    void opensAtTheWidthOfTheWindow() {
        int runs = 0;
        QtFontMetricsSource metrics;
        const CountingReport report{9, &runs};
        const PrintSettings graphic;
        TFPRN page(Render("", report, graphic, metrics), graphic, report, metrics);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* img = page.findChild<QLabel*>("Img");
        auto* sb = page.findChild<QScrollArea*>("SB");
        const int room = sb->viewport()->width();
        // The page fills the viewport's width, leaving at most 40 pixels unused.
        QVERIFY2(img->pixmap().width() <= room && img->pixmap().width() > room - 40,
                 qPrintable(QString("%1 in %2").arg(img->pixmap().width()).arg(room)));
        // The height keeps the 1000:1400 shape of the page.
        QCOMPARE(img->pixmap().height(), img->pixmap().width() * 1400 / 1000);
        QVERIFY(page.findChild<QAction*>("FitWidth")->isChecked());
        page.resize(700, 700);
        // QTRY waits for the resize to be handled before it checks that the page shrank with the
        // window.
        QTRY_VERIFY(img->pixmap().width() < room - 150);
        page.findChild<QAction*>("Bolshe")->trigger();  // zooming leaves the window's width
        QVERIFY(!page.findChild<QAction*>("FitWidth")->isChecked());
        const int zoomed = img->pixmap().width();
        page.resize(900, 700);
        QTest::qWait(50);
        // After a manual zoom, a wider window leaves the page's width as it was.
        QCOMPARE(img->pixmap().width(), zoomed);
        page.findChild<QAction*>("FitWidth")->trigger();
        QVERIFY(img->pixmap().width() > room - 40);
    }

    void languageSwitchRelabels() {
        int runs = 0;
        FixedPitchMetrics metrics;
        const CountingReport report{2, &runs};
        TFPRN w(Render("", report, TextThreePages(), metrics), TextThreePages(), report, metrics);
        QCOMPARE(w.findChild<QAction*>("prev")->toolTip(), QString::fromUtf8("предыдущая страница"));
        SetUiLanguage(Lang::Ukrainian);
        // The window title and tooltips change at once when the interface language changes,
        // without the window being rebuilt.
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Друк: \"Оборотна <b>відомість</b>\""));
        QCOMPARE(w.findChild<QAction*>("prev")->toolTip(), QString::fromUtf8("попередня сторінка"));
        QCOMPARE(w.findChild<QAction*>("SpeedButton2")->toolTip(), QString::fromUtf8("друк усіх сторінок"));
    }

    void sheetChosenForOneJobKeepsTheSettings() {
        Options options;
        int runs = 0;
        FixedPitchMetrics metrics;
        const CountingReport report{60, &runs};
        const PrintSettings settings = LoadPrintSettings(options);
        TFPRN w(Render("", report, settings, metrics), settings, report, metrics);
        // The settings action stays disabled until a handler is set.
        QVERIFY(!w.findChild<QAction*>("Opt")->isEnabled());
        w.setSettingsHandler([](PrintSettings& s) {
            s.landscape = true;
            return true;
        });
        w.findChild<QAction*>("Opt")->trigger();
        // The new sheet makes the preview run the report again.
        QCOMPARE(runs, 2);  // laid out again for the new sheet
        QCOMPARE(w.model().sheetWidthMm, 297.0);
        QVERIFY(w.settings().landscape);
        // The landscape sheet applies only to this job. PrOrient in the stored options keeps "0".
        QCOMPARE(options.Get("PrOrient"), std::string("0"));
    }

    void pdfHasEveryPage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int runs = 0;
        QtFontMetricsSource metrics;
        const CountingReport report{150, &runs};
        const PageModel graphic = Render("", report, PrintSettings{}, metrics);
        // The 150 lines make at least three graphic pages, enough to catch a PDF that loses pages.
        QVERIFY(graphic.PageCount() >= 3);
        std::string error;
        const QString path = dir.filePath("report.pdf");
        QVERIFY2(WritePdf(graphic, path.toStdString(), &error), error.c_str());
        QCOMPARE(PdfPages(path), graphic.PageCount());

        const PageModel text = Render("", CountingReport{9, &runs}, TextThreePages(), metrics);
        QVERIFY(WritePdf(text, path.toStdString(), &error));  // replaces the old file
        QCOMPARE(PdfPages(path), 3);
        // Writing again to the same path leaves one file, report.pdf, with no temporary beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
        // A model with no pages writes no PDF and fills in the error text.
        QVERIFY(!WritePdf(PageModel{}, dir.filePath("none.pdf").toStdString(), &error));
        QVERIFY(!error.empty());
    }
};

// QTEST_MAIN supplies main. The moc include is needed because this .cpp file declares a Q_OBJECT
// class.
QTEST_MAIN(TstTfprn)
#include "tst_tfprn.moc"

// What every window inherits: sizes from a sample of rows, geometry kept
// per workstation, F1 by topic, icons by meaning, Qt's own words in the
// interface language.

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "storage/ui/HelpTopic.h"
#include "storage/ui/Icons.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowFit.h"
#include "storage/ui/WindowPlace.h"

using namespace srw;
using namespace srw::ui;

namespace {

// A big grid that counts what is asked of it: one long text in a row the
// sample does not reach, one in the last row (where totals stand).
class CountingModel final : public QAbstractTableModel {
public:
    explicit CountingModel(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    // Only DisplayRole reads are counted, so `reads` measures how many cells a width computation
    // touched. For 100000 rows the 200-character 'W' text sits at row 50001, which the 105-row
    // sample is expected to miss. The wide number sits in the last row, which SampleRows always
    // includes.
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        ++reads;
        if (i.column() == 0 && i.row() == rows_ / 2 + 1) return QString(200, QLatin1Char('W'));
        if (i.column() == 1 && i.row() == rows_ - 1) return QStringLiteral("-999 999 999 999.99");
        return QStringLiteral("x");
    }
    // Gives the two columns non-empty horizontal titles; every other role, and the vertical
    // header, returns an empty QVariant.
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return s == 0 ? QStringLiteral("код") : QStringLiteral("сума");
        return {};
    }
    // Mutable because data() is const; a test reads it after FitColumns to bound how many cells
    // were asked for.
    mutable int reads = 0;

private:
    int rows_;
};

// A window laid out as report windows are: a row of buttons over the grid.
struct GridWindow {
    // The window owns the layout, button and grid through Qt parenting, so deleting `window` frees
    // them all. The model is not owned and must outlive the grid. There is no destructor, so each
    // test deletes `window` itself.
    explicit GridWindow(QAbstractItemModel* model, QWidget* parent = nullptr) : window(new QWidget(parent)) {
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(new QPushButton(QStringLiteral("button"), window));
        grid = new QTableView(window);
        grid->setModel(model);
        layout->addWidget(grid);
    }
    QWidget* window;
    QTableView* grid;
};

// Strips the '&' mnemonic marker so translated texts compare without their accelerator. `which`
// must be one of the box's buttons, since QDialogButtonBox::button() returns null for any other.
QString FindButtonText(QDialogButtonBox* box, QDialogButtonBox::StandardButton which) {
    return box->button(which)->text().remove(QLatin1Char('&'));
}

} // namespace

class TestWindowConventions : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the slots. It points the geometry store at a file inside the temporary
    // directory, which is removed with the test object, and selects the icon theme that the icons
    // slot checks.
    void initTestCase() {
        QVERIFY(store_.isValid());
        SetWindowStoreFile(store_.filePath(QStringLiteral("windows.ini")));
        UseIconTheme();
    }

    // Each case pairs a row count with the expected sample size: every row up to 105, then exactly
    // 105 for any larger grid (106 rows gives 105, 100000 rows still 105). When rows exist, each
    // sample must be strictly increasing, start at 0 and end at rows-1.
    void sampleTakesTheEndsAndASpreadNeverEveryRow() {
        struct Case {
            int rows;
            int expectedCount;
        } cases[] = {{0, 0}, {1, 1}, {105, 105}, {106, 105}, {100000, 105}};
        for (const Case& c : cases) {
            const QList<int> rows = SampleRows(c.rows);
            QCOMPARE(rows.size(), c.expectedCount);
            for (int i = 1; i < rows.size(); ++i) QVERIFY2(rows[i - 1] < rows[i], "in order, no repeats");
            if (c.rows > 0) {
                QCOMPARE(rows.front(), 0);
                QCOMPARE(rows.back(), c.rows - 1);  // the total row is always looked at
            }
        }
        // The spread reaches the middle of a long grid.
        const QList<int> big = SampleRows(100000);
        // A sample drawn only from the two ends would fail here: at least one index must fall
        // strictly between 40000 and 60000.
        QVERIFY(std::any_of(big.begin(), big.end(), [](int r) { return r > 40000 && r < 60000; }));
    }

    // The bound 2*105 allows one read per sampled row in each of the two columns. Column 0 must
    // lie between the floor text "000/000" and the unsampled 200-W text, and column 1 must fit the
    // last row's number.
    void columnsFitTheSampleAndTheFloorWithoutReadingEveryRow() {
        CountingModel model(100000);
        GridWindow w(&model);
        // Widths are compared against the grid's own font metrics, so the checks hold for whatever
        // font the platform supplies.
        const QFontMetrics fm = w.grid->fontMetrics();
        FitColumns(w.grid, {QStringLiteral("000/000")});
        QVERIFY2(model.reads <= 2 * 105, "widths come from a sample, not from 100 000 rows");
        // The unsampled long text does not widen column 0; the floor does.
        QVERIFY(w.grid->columnWidth(0) < fm.horizontalAdvance(QString(200, QLatin1Char('W'))));
        QVERIFY(w.grid->columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("000/000")));
        // The last row is always in the sample.
        QVERIFY(w.grid->columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("-999 999 999 999.99")));
        // Deleted here, while `model` is still in scope, so the view never outlives its model.
        delete w.window;
    }

    // With columns forced to 400 and 300, the size must be at least their 700-pixel sum wide and
    // tall enough for 20 rows at the default row height. Computing it must leave the grid's
    // minimum size at 0x0. When 600x300 is passed as the fourth argument, that exact size comes
    // back even though the columns need 700.
    void openingSizeShowsEveryColumnWithinTheLimit() {
        CountingModel model(500);
        GridWindow w(&model);
        w.grid->setColumnWidth(0, 400);
        w.grid->setColumnWidth(1, 300);
        const QSize size = OpeningSize(w.window, w.grid, 20);
        QVERIFY2(size.width() >= 700, qPrintable(QString::number(size.width())));
        QVERIFY(size.height() >= 20 * w.grid->verticalHeader()->defaultSectionSize());
        // Asking does not leave the grid's minimum size changed.
        QCOMPARE(w.grid->minimumSize(), QSize(0, 0));
        QCOMPARE(OpeningSize(w.window, w.grid, 20, QSize(600, 300)), QSize(600, 300));
        delete w.window;
    }

    // Storage is keyed by objectName. The first window is moved to 520x310 at (40,50) before
    // closing, that rectangle is read back with StoredWindowPlace, and a second window of the same
    // name gets it exactly. With the first rule flag false only the size returns, and a name never
    // stored keeps the size passed to PlaceWindow.
    void geometryIsRememberedPerWindowNameOnThisWorkstation() {
        SetPlacementRules({true, false});
        {
            QWidget first;
            first.setObjectName(QStringLiteral("TFTestWindow"));
            PlaceWindow(&first, QSize(400, 300));
            first.show();
            // Set after show() and before close(), so what is stored is the geometry at closing,
            // not the 400x300 the window opened with.
            first.setGeometry(40, 50, 520, 310);
            first.close();
        }
        StoredPlace stored;
        QVERIFY(StoredWindowPlace(QStringLiteral("TFTestWindow"), stored));
        QCOMPARE(stored.rect.size(), QSize(520, 310));
        // The store must exist on disk at the path set in initTestCase.
        QVERIFY(QFileInfo(WindowStoreFile()).isFile());

        QWidget again;
        again.setObjectName(QStringLiteral("TFTestWindow"));
        PlaceWindow(&again, QSize(400, 300));
        QCOMPARE(again.geometry(), stored.rect);

        // Without "Запоминать расположение окон" the size comes back, the
        // place does not.
        SetPlacementRules({false, false});
        QWidget third;
        third.setObjectName(QStringLiteral("TFTestWindow"));
        PlaceWindow(&third, QSize(400, 300));
        QCOMPARE(third.size(), QSize(520, 310));

        // Another name has nothing remembered: the opening size.
        QWidget other;
        other.setObjectName(QStringLiteral("TFOther"));
        PlaceWindow(&other, QSize(333, 222));
        QCOMPARE(other.size(), QSize(333, 222));
    }

    // Inside a QMdiArea placement moves the subwindow frame, not the label passed in. With nothing
    // stored, the first frame lands at (1,1). A remembered 3000x2000 rectangle, larger than the
    // 800x600 area, must come back inside the viewport, and with the second rule flag set a new
    // child opens maximized.
    void childWindowsKeepInsideTheAreaAndFollowFullScreen() {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        // Waits for exposure so the viewport has its final size before its rectangle is captured.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const QRect inside = area.viewport()->rect();

        SetPlacementRules({true, false});
        auto* child = new QLabel(QStringLiteral("x"));
        child->setObjectName(QStringLiteral("TFChild"));
        QMdiSubWindow* frame = area.addSubWindow(child);
        frame->show();
        PlaceWindow(child, QSize(300, 200));
        QVERIFY(frame->size().width() >= 300);
        QCOMPARE(frame->pos(), QPoint(1, 1));
        // Remembered on a bigger screen: cut down to this area.
        frame->setGeometry(100, 100, 3000, 2000);
        frame->close();
        // Polls, so the close can take effect over later event-loop turns before the same name is
        // opened again.
        QTRY_VERIFY(area.subWindowList().isEmpty() || !frame->isVisible());

        auto* again = new QLabel(QStringLiteral("y"));
        again->setObjectName(QStringLiteral("TFChild"));
        QMdiSubWindow* frame2 = area.addSubWindow(again);
        frame2->show();
        PlaceWindow(again);
        QVERIFY2(inside.contains(frame2->geometry()), "kept inside the main window's area");

        SetPlacementRules({false, true});
        auto* full = new QLabel(QStringLiteral("z"));
        full->setObjectName(QStringLiteral("TFFull"));
        QMdiSubWindow* frame3 = area.addSubWindow(full);
        frame3->show();
        PlaceWindow(full);
        QVERIFY(frame3->isMaximized());
        // Rules are reset so windows in later slots do not open maximized.
        SetPlacementRules({false, false});
    }

    // The handler captures `opened` by reference, so it is cleared with SetHelpHandler({}) before
    // `opened` leaves scope. The focused edit inherits its window's topic. F1 must reach the
    // handler with that topic rather than be typed into the field, and a window with no topic
    // sends kHelpIndexTopic.
    void f1OpensTheTopicOfTheFocusedWindow() {
        QStringList opened;
        SetHelpHandler([&](const QString& topic) { opened << topic; });

        QWidget window;
        SetHelpTopic(&window, "turnover");
        auto* edit = new QLineEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(edit);
        window.show();
        // Waits for activation so setFocus() takes effect and the key click lands on the focused
        // edit.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCOMPARE(HelpTopicOf(edit), QStringLiteral("turnover"));
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_COMPARE(opened, QStringList{QStringLiteral("turnover")});
        QVERIFY2(edit->text().isEmpty(), "F1 is not typed into the field");

        // A window that names nothing gets the guide's first page.
        QWidget plain;
        QTest::keyClick(&plain, Qt::Key_F1);
        // Polls, since the handler may only run once the event loop turns.
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.back(), QString::fromLatin1(kHelpIndexTopic));
        SetHelpHandler({});
    }

    // Checks the theme name set in initTestCase, that each named icon and both application icons
    // resolve, and that the 22x22 Disabled pixmap differs from the Normal one.
    void iconsComeFromOneThemeAndLookDisabledWhenDisabled() {
        QCOMPARE(QIcon::themeName(), QString::fromLatin1(kIconTheme));
        // Names of the main window's buttons, and the program's own icon.
        for (const char* name : {"document-print", "edit-copy", "view-refresh", "configure", "help-contents"})
            QVERIFY2(!Icon(name).isNull(), name);
        QVERIFY(!AppIcon().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
        // The disabled picture is another, paler one.
        const QIcon print = Icon("document-print");
        const QImage normal = print.pixmap(22, 22, QIcon::Normal).toImage();
        const QImage disabled = print.pixmap(22, 22, QIcon::Disabled).toImage();
        QVERIFY(normal != disabled);
    }

    // The box is created once and its Cancel text must follow each switch, so retranslation
    // reaches widgets already built. This needs Qt's Ukrainian translation file installed. Month
    // 12 shows that the default QLocale changes as well: "декабрь" in Russian, "грудень" in
    // Ukrainian.
    void standardButtonsSpeakTheInterfaceLanguageAndSwitchLive() {
        SetUiLanguage(Lang::Ukrainian);
        QVERIFY2(QtTranslationLoaded(), "qt6-translations-l10n (qtbase_uk.qm) is installed");
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(FindButtonText(&box, QDialogButtonBox::Cancel), QStringLiteral("Скасувати"));
        QCOMPARE(QLocale().language(), QLocale::Ukrainian);
        // An open box follows the switch.
        SetUiLanguage(Lang::Russian);
        QCOMPARE(FindButtonText(&box, QDialogButtonBox::Cancel), QStringLiteral("Отмена"));
        QCOMPARE(QLocale().language(), QLocale::Russian);
        QCOMPARE(box.locale().language(), QLocale::Russian);
        QCOMPARE(QLocale().standaloneMonthName(12), QStringLiteral("декабрь"));
        SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(FindButtonText(&box, QDialogButtonBox::Cancel), QStringLiteral("Скасувати"));
        QCOMPARE(QLocale().standaloneMonthName(12), QStringLiteral("грудень"));
    }

private:
    // Created with the test object and removed with it; initTestCase fails when it could not be
    // created.
    QTemporaryDir store_;
};

QTEST_MAIN(TestWindowConventions)
#include "tst_window_conventions.moc"

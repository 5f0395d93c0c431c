// The work log panel in the main window: the grid of today's lines, who is
// working now, the statistics, its menu item and keys, and deleting the log.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <random>

#include "shell/FileWorkLog.h"
#include "shell/Session.h"
#include "shell/ui/LogGridModel.h"
#include "shell/ui/LogPanel.h"
#include "shell/ui/TFSR.h"
#include "storage/common/CodePage.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;
namespace fs = std::filesystem;

namespace {

// Answers the message boxes as they appear, one button caption each, and
// keeps their texts.
class BoxAnswerer : public QObject {
public:
    // A 10 ms timer keeps polling while modal message boxes run their own event loops; each poll
    // clicks at most one button, whose caption must equal the next answer, records that box's
    // text, and drops the answer.
    explicit BoxAnswerer(QStringList answers) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }
    QStringList seen;

private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Once the answers run out, further boxes are left open.
            if (!box || !box->isVisible() || answers_.isEmpty()) continue;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answers_.first()) {
                    seen << box->text();
                    answers_.removeFirst();
                    b->click();
                    return;
                }
        }
    }
    QStringList answers_;
    QTimer timer_;
};

} // namespace

class TestLogPanel : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts with a fresh folder and the same log.
    void init() {
        SetUiLanguage(Lang::Russian);
        std::random_device rd;
        dir = fs::temp_directory_path() / ("srw_logpanel_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        // "Now" is 12:00 of a fixed day; yesterday's line must not show.
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        now = std::mktime(&t);
        std::string log;
        // Each line is stored in Windows-1251 with CRLF, the encoding the log reader expects.
        auto line = [&](long secondsBefore, const char* user, const char* pc, const char* action) {
            log += Utf8ToWin1251(FileWorkLog::FormatLine(now - secondsBefore, user, pc, "/data", action)) + "\r\n";
        };
        // 86400 seconds back is yesterday noon, which must not show; the other three lines fall at
        // 08:00, 09:00 and 10:00 today, giving three rows.
        line(86400, "olga", "pc1", "старт 2.56h olga");
        line(4 * 3600, "olga", "pc1", "старт 2.56h olga");
        line(3 * 3600, "ivan", "pc2", "старт 2.56h ivan");
        line(2 * 3600, "olga", "pc1", "стоп - olga");
        // Binary mode keeps the CRLF endings exactly as written.
        std::ofstream(dir / "SRW.LOG", std::ios::binary) << log;
    }
    void cleanup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void panelShowsTodaysLinesWhoIsWorkingAndStatistics() {
        LogPanel panel;
        // The tester checks the model's consistency through every change that refresh makes.
        QAbstractItemModelTester tester(panel.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        panel.setLogFolder(dir);
        // The panel's clock is fixed, so "today" and "now" are the chosen day and not the real
        // date.
        panel.setClock([this] { return now; });
        panel.refresh();
        QCOMPARE(panel.windowTitle(), QStringLiteral("протокол работы"));
        QCOMPARE(panel.pages()->tabText(1), QStringLiteral("работают сейчас"));

        QAbstractItemModel* m = panel.model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->columnCount(), 5);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("пользователь"));
        QCOMPARE(m->data(m->index(1, 1)).toString(), QStringLiteral("ivan - ivan"));
        QCOMPARE(m->data(m->index(1, 2)).toString(), QStringLiteral("pc2"));
        QCOMPARE(m->data(m->index(2, 4)).toString(), QStringLiteral("стоп - olga"));

        // Only ivan's 09:00 start has no stop after it; olga stopped at 10:00.
        QCOMPARE(panel.workingNow()->toPlainText(),
                 QStringLiteral("05.03.2024 09:00:00  (pc2.ivan)  путь запуска /data"));
        const QString stats = panel.statistics()->toPlainText();
        QVERIFY2(stats.startsWith(QStringLiteral("Сегодня, 5 марта 2024 г., работали:\n")), qPrintable(stats));
        // olga worked 08:00 to 10:00, which is 2:00:00; ivan's open run counts from 09:00 to now,
        // which is 3:00:00.
        QVERIFY(stats.contains(QStringLiteral("pc1.olga работал 2:00:00 запусков 1 пересчетов 0")));
        QVERIFY(stats.contains(QStringLiteral("pc2.ivan работал 3:00:00 запусков 1 пересчетов 0")));

        // "обновить" reads the log again.
        std::ofstream(dir / "SRW.LOG", std::ios::binary | std::ios::app)
            << Utf8ToWin1251(FileWorkLog::FormatLine(now - 60, "ivan", "pc2", "/data", "стоп - ivan")) << "\r\n";
        panel.refreshButton()->click();
        QCOMPARE(m->rowCount(), 4);
        QVERIFY(panel.workingNow()->toPlainText().isEmpty());

        // Headers and button text follow a language switch with no new refresh.
        SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("комп\"ютер"));
        QCOMPARE(panel.refreshButton()->text(), QStringLiteral("&оновити"));
    }

    void mainWindowOpensThePanelFromTheMenuAndTheKeys() {
        Session session;
        session.lang = Lang::Russian;
        TFSR window(session, nullptr, dir.string());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LogPanel* panel = window.logPanel();
        QVERIFY(panel && !panel->isVisible());

        // The clock is fixed before the menu item is triggered, so the refresh it causes reads the
        // fixed day.
        panel->setClock([this] { return now; });
        QAction* who = window.action(MenuId::WhoIsWorking);
        QCOMPARE(who->text(), QStringLiteral("кто сейчас работает?"));
        QVERIFY(who->isEnabled());
        who->trigger();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->model()->rowCount(), 3);
    }

    void keysReachThePanelAndDeletingNeedsTheAdministrator() {
        Session session;
        session.lang = Lang::Russian;
        TFSR window(session, nullptr, dir.string());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ctrl+Alt+S opens the panel.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(window.logPanel()->isVisible());
        window.logPanel()->close();  // the close button only hides it
        QVERIFY(!window.logPanel()->isVisible());
        QVERIFY(window.logPanel() != nullptr);

        QVERIFY(!window.action(MenuId::DeleteLog)->isEnabled());
        window.deleteLog();  // not an administrator: nothing happens
        QVERIFY(fs::exists(dir / "SRW.LOG"));

        // applySettings must run after the rights change, or the delete item would stay disabled.
        QVERIFY(session.rights.EnterAdministrator([](std::string_view p) { return p == "adm"; }, "adm", Lang::Russian));
        window.applySettings();
        QVERIFY(window.action(MenuId::DeleteLog)->isEnabled());
        // With "спец. функции" shown, its menu item answers the same keys.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(window.logPanel()->isVisible());
        // First delete: "Нет" to the question keeps the file. Second: "Да", then "OK" on the
        // success notice, three texts seen. Third: "Да" and "OK" on the failure notice, five texts
        // seen.
        BoxAnswerer answerer({QStringLiteral("Нет"), QStringLiteral("Да"), QStringLiteral("OK"), QStringLiteral("Да"),
                              QStringLiteral("OK")});
        window.deleteLog();
        QVERIFY(fs::exists(dir / "SRW.LOG"));  // the question was answered no
        window.deleteLog();
        QVERIFY(!fs::exists(dir / "SRW.LOG"));
        QCOMPARE(answerer.seen.size(), 3);
        QCOMPARE(answerer.seen.last(), QStringLiteral("Файл протокола удален успешно!"));
        // Nothing left to delete: the failure is told.
        window.deleteLog();
        QCOMPARE(answerer.seen.size(), 5);
        QVERIFY(answerer.seen.last().startsWith(QStringLiteral("Не удалось удалить Файл протокола!\n")));
    }

private:
    fs::path dir;
    std::time_t now = 0;
};

QTEST_MAIN(TestLogPanel)
#include "tst_logpanel.moc"

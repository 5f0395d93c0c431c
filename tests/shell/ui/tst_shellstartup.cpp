/*
 * Runs the shell's start over a temporary folder with the real settings holder, the work log host
 * and a batch prompt that writes its messages into a string stream, then checks the outcome, the
 * exit code and which files the folder holds afterwards. Each call of Run builds its own Options
 * and Session, so a second start over the same folder begins again from default rights.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

#include "ledger/Options.h"
#include "shell/BatchPrompt.h"
#include "shell/Startup.h"
#include "shell/ui/ShellStartupHost.h"

using namespace srw;

// The start with the real settings holder and work log over a real folder.
class TestShellStartup : public QObject {
    Q_OBJECT

    StartupOutcome Run(const QString& folder, const std::vector<std::string>& args, std::ostringstream& err) {
        Options options;
        Session session;
        ui::ShellStartupHost host(options, session, folder.toStdString(), nullptr);
        BatchPrompt prompt(err);
        NullStatusSink status;
        Startup startup(host, prompt, status);
        // Startup keeps the host, prompt and status sink it was built with, all of them locals
        // here, so the outcome is returned by value before they go out of scope.
        return startup.Run(ParseCommandLine(args), session);
    }

private slots:
    void stopFileLeavesTheFolderUntouched() {
        QTemporaryDir dir;
        QFile stop(dir.filePath(QStringLiteral("stopsrw!.$$$")));
        QVERIFY(stop.open(QIODevice::WriteOnly));
        stop.close();
        std::ostringstream err;
        StartupOutcome out = Run(dir.path(), {"/R1", "/Q"}, err);
        QVERIFY(out.quit);
        QCOMPARE(out.exitCode, kExitFailure);
        // The folder still holds only the stop file: the refused start wrote neither a log nor a
        // session file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("stopsrw!.$$$")}));
        QVERIFY(err.str().find("stopsrw!.$$$") != std::string::npos);
    }

    void firstRunLogsTheStartAndLeavesTheSessionFileToTheEnd() {
        QTemporaryDir dir;
        std::ostringstream err;
        Options options;
        Session session;
        ui::ShellStartupHost host(options, session, dir.path().toStdString(), nullptr);
        BatchPrompt prompt(err);
        NullStatusSink status;
        StartupOutcome out = Startup(host, prompt, status).Run(ParseCommandLine({"/Q"}), session);
        QCOMPARE(out.exitCode, kExitOk);
        // The start writes no session file; the settings ask for one at exit.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("SRW.SES"))));
        QVERIFY(options.SaveOnExit());
        QFile log(dir.filePath(QStringLiteral("SRW.LOG")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        QCOMPARE(bytes.count("\r\n"), 2);  // start and stop
        QVERIFY(bytes.contains("2.56h"));

        // Without chief accountant's rights (the default) "/R" fails, unattended, with no question.
        std::ostringstream err2;
        // Run builds a fresh Session, so the rights are the default ones even though the folder
        // now holds the first start's log.
        out = Run(dir.path(), {"/R", "/Q"}, err2);
        QCOMPARE(out.exitCode, kExitFailure);
        QVERIFY(err2.str().find("error:") != std::string::npos);
    }
};

QTEST_MAIN(TestShellStartup)
#include "tst_shellstartup.moc"

// The windows read and write the per-user INI file with QSettings; the core
// reads and writes it with its own IniFile. Both must see the same values.

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ledger/IniFile.h"
#include "ledger/Options.h"
#include "ledger/UserRegistry.h"

class TestUserRegistryQSettings : public QObject {
    Q_OBJECT

private slots:
    // The core writes through UserRegistry and Options, and QSettings then reads the same file.
    // The keys sit in the Saldor group, and per-user values sit under user number 1 passed to
    // ExportSettings.
    void coreWritesQSettingsReads() {
        QTemporaryDir dir;
        // The file lies in a subfolder that does not exist yet, so writing it must create that
        // folder.
        const QString path = dir.filePath("srw/saldor.ini");
        srw::UserRegistry reg(path.toStdString());
        // On a fresh file CountStart raises the counter to 1.
        reg.CountStart();
        QVERIFY(reg.RememberNick("Оля").ok());
        srw::Options opt;
        opt.Set("cfgPathTran", "C:\\DATA\\");
        opt.Set("ConstOrgName", "ТОВ, Ромашка");
        QVERIFY(reg.ExportSettings(1, opt, "/srv", srw::Lang::Russian).ok());

        QSettings qs(path, QSettings::IniFormat);
        QCOMPARE(qs.value("Saldor/Counter").toInt(), 1);
        QCOMPARE(qs.value("Saldor/1/UserNick").toString(), QString("Оля"));
        QCOMPARE(qs.value("Saldor/1/UserNick1").toString(), QString("Оля"));
        // The comma in the company name must survive, and QSettings reads the value back as one
        // string.
        QCOMPARE(qs.value("Saldor/1/Company").toString(), QString("ТОВ, Ромашка"));
        QCOMPARE(qs.value("Saldor/1/DosMode").toString(), QString("NO"));
    }

    void qsettingsWritesCoreReads() {
        QTemporaryDir dir;
        const QString path = dir.filePath("saldor.ini");
        {
            // QSettings sits in its own scope, so it writes the file when it is destroyed, before
            // the registry opens the file.
            QSettings qs(path, QSettings::IniFormat);
            qs.setValue("Saldor/Counter", 41);
            qs.setValue("Saldor/1/UserNick", QString("Петро"));
            // In C++ source "a\\b" is a value with a single backslash, and the core must read it
            // back unchanged.
            qs.setValue("Saldor/1/UserNick3", QString("a\\b"));
        }
        srw::UserRegistry reg(path.toStdString());
        QCOMPARE(reg.LastNick(), std::string("Петро"));
        QCOMPARE(reg.KnownNicks(), (std::vector<std::string>{"a\\b"}));
        // CountStart reads the stored 41 and returns 42.
        QCOMPARE(reg.CountStart(), 42);
    }
};

QTEST_MAIN(TestUserRegistryQSettings)
#include "tst_userregistry_qsettings.moc"

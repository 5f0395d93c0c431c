/*
 * Opens the calendar over a temporary folder and checks the month's counts, the holiday mark and
 * the day's note. The mark and the note are written into that folder and read back by a second
 * window.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/ui/TFMyCal.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

class TestTFMyCal : public QObject {
    Q_OBJECT

private slots:
    void holidaysChangeTheCountsAndNotesAreKept() {
        SetUiLanguage(Lang::Ukrainian);
        QTemporaryDir dir;
        TFMyCal cal;
        cal.setFolder(dir.path().toStdString());
        cal.showDate(QDate(2021, 5, 3));
        // May 2021 has 31 days and 21 working days, and 168 hours is 21 times 8.
        QCOMPARE(cal.summary(), QStringLiteral("календарних днів: 31, робочих днів: 21, робочих годин: 168"));

        cal.findChild<QCheckBox*>(QStringLiteral("Holiday"))->setChecked(true);  // Monday 3 May
        // Marking a holiday takes the day off all three counts, with 160 being 20 times 8, and
        // writes holidays.txt at once.
        QCOMPARE(cal.summary(), QStringLiteral("календарних днів: 30, робочих днів: 20, робочих годин: 160"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("holidays.txt"))));

        auto* note = cal.findChild<QPlainTextEdit*>(QStringLiteral("Note"));
        note->insertPlainText(QStringLiteral("звіт до податкової"));  // as if typed
        cal.showDate(QDate(2021, 5, 4));  // choosing another day saves the note
        // The note is saved under the day's date as yyyyMMdd, and the field then shows the new
        // day's note, which is empty here.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("20210503.txt"))));
        QVERIFY(note->toPlainText().isEmpty());

        // A new window over the same folder sees both.
        TFMyCal again;
        again.setFolder(dir.path().toStdString());
        again.showDate(QDate(2021, 5, 3));
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("Holiday"))->isChecked());
        QCOMPARE(again.findChild<QPlainTextEdit*>(QStringLiteral("Note"))->toPlainText(),
                 QStringLiteral("звіт до податкової"));

        SetUiLanguage(Lang::Russian);
        QCOMPARE(again.windowTitle(), QStringLiteral("календарь"));
        QVERIFY(again.summary().startsWith(QStringLiteral("календарных дней: 30")));
    }
};

QTEST_MAIN(TestTFMyCal)
#include "tst_tfmycal.moc"

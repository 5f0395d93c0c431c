/*
 * Tests QtStatusSink, which drives a status label and a progress bar: ProgressStart shows both and
 * marks the sink busy, ProgressStep moves the bar as a percentage of the total, and ProgressEnd
 * hides them. Calls from a worker thread reach the widgets through posted updates, and the count
 * of posts stays small for many steps. A ProgressScope nested inside another does not own the
 * progress. QtClipboard can also be called from a worker.
 */
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QtTest>

#include <atomic>

#include "shell/ui/QtClipboard.h"
#include "shell/ui/QtStatusSink.h"

using srw::ui::QtStatusSink;

class TestQtStatusSink : public QObject {
    Q_OBJECT

private slots:
    void guiThreadUpdatesAtOnce() {
        QWidget host;
        auto* label = new QLabel(&host);
        auto* bar = new QProgressBar(&host);
        host.show();
        QtStatusSink sink(label, bar);
        sink.ProgressStart("читання", 8);
        QVERIFY(sink.StatusBusy());
        QVERIFY(label->isVisible() && bar->isVisible());
        QCOMPARE(label->text(), QStringLiteral("читання"));
        sink.ProgressStep(3);
        // 3 * 100 / 8 is 37.5, and integer division gives 37.
        QCOMPARE(bar->value(), 37);  // 3 * 100 / 8, truncated
        // A step past the total still shows 100.
        sink.ProgressStep(99);
        QCOMPARE(bar->value(), 100);
        sink.ProgressEnd();
        QVERIFY(!sink.StatusBusy());
        QVERIFY(!label->isVisible() && !bar->isVisible());
        sink.ShowStatus("готово");
        QVERIFY(label->isVisible());
        QVERIFY(!bar->isVisible());
    }

    void workerThreadDrivesTheBarWithoutFreezingTheWindow() {
        QWidget host;
        auto* label = new QLabel(&host);
        auto* bar = new QProgressBar(&host);
        host.show();
        QtStatusSink sink(label, bar);

        // With 200000 steps, a post for every step would far exceed the bound checked below; only
        // changes of the percentage should be posted.
        constexpr int kSteps = 200000;
        std::atomic<bool> halfway{false};
        std::atomic<bool> release{false};
        QThread* worker = QThread::create([&] {
            sink.ProgressStart("перерахунок", kSteps);
            for (int i = 1; i <= kSteps / 2; ++i) sink.ProgressStep(i);
            // The worker stops at the half, so the GUI thread can see the bar at exactly 50
            // (100000 * 100 / 200000).
            halfway = true;
            while (!release) QThread::msleep(1);
            for (int i = kSteps / 2 + 1; i <= kSteps; ++i) sink.ProgressStep(i);
        });
        worker->start();
        // The GUI thread keeps running its loop and sees the bar move.
        QTRY_VERIFY_WITH_TIMEOUT(halfway.load(), 10000);
        // The QTRY macros run the event loop, which delivers the updates posted by the worker.
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 50, 5000);
        QVERIFY(bar->isVisible());
        QCOMPARE(label->text(), QStringLiteral("перерахунок"));
        QVERIFY(sink.StatusBusy());
        release = true;
        // QThread::create gives a thread with no parent, so it is deleted here after it finishes.
        worker->wait();
        delete worker;
        QTRY_COMPARE(bar->value(), 100);
        // A hundred distinct positions at most, so at most a few hundred posts.
        QVERIFY2(sink.postedUpdates() <= 202, qPrintable(QString::number(sink.postedUpdates())));

        // The end from another thread hides the line.
        QThread* ender = QThread::create([&] { sink.ProgressEnd(); });
        ender->start();
        ender->wait();
        delete ender;
        QVERIFY(!sink.StatusBusy());
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!label->isVisible());
    }

    void nestedProgressStaysSilent() {
        QLabel label;
        QProgressBar bar;
        QtStatusSink sink(&label, &bar);
        srw::ProgressScope outer(sink, "зовнішня", 10);
        {
            srw::ProgressScope inner(sink, "внутрішня", 5);
            // The outer scope already started the progress, so the inner scope does not own it,
            // and its step and end leave the outer text and busy state alone.
            QVERIFY(!inner.owner());
            inner.Step(5);
        }
        QCOMPARE(label.text(), QStringLiteral("зовнішня"));
        QVERIFY(sink.StatusBusy());  // the inner scope did not end the outer progress
    }

    // The clipboard seam may be used from a worker: the call is carried to
    // the GUI thread and waits there.
    void clipboardFromAWorkerThread() {
        srw::ui::QtClipboard clipboard;
        std::string seen;
        QThread* worker = QThread::create([&] {
            clipboard.SetText("рахунок\t361\n");
            seen = clipboard.Text();
        });
        worker->start();
        // QTRY_VERIFY keeps the GUI event loop running, which the clipboard calls carried from the
        // worker need; a blocking wait on the worker here would keep them from running.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(QString::fromStdString(seen), QStringLiteral("рахунок\t361\n"));
        QCOMPARE(QString::fromStdString(clipboard.Text()), QStringLiteral("рахунок\t361\n"));
    }
};

QTEST_MAIN(TestQtStatusSink)
#include "tst_qtstatussink.moc"

#pragma once
// The status hooks on the main window's status line: a label and a progress
// bar, both hidden while nothing runs.
//
// Work may call from any thread. The state lives behind a mutex and the
// widgets are updated on the GUI thread: directly when the caller is the GUI
// thread (and then repainted at once, since the loop is busy with the work),
// otherwise by one queued update that reads the latest state. A worker that
// steps a million times posts a handful of updates, not a million, and the
// window stays responsive.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <mutex>

#include "storage/common/StatusSink.h"

class QLabel;
class QProgressBar;

namespace srw::ui {

class QtStatusSink final : public QObject, public StatusSink {
    Q_OBJECT
public:
    QtStatusSink(QLabel* label, QProgressBar* bar, QObject* parent = nullptr);

    void ShowStatus(std::string_view text) override;
    void ProgressStart(std::string_view text, std::int64_t total) override;
    void ProgressStep(std::int64_t n) override;
    void ProgressEnd() override;
    bool StatusBusy() const override { return busy_.load(); }

    // Updates posted to the GUI thread so far (for tests of the coalescing).
    int postedUpdates() const { return posted_.load(); }

private:
    struct State {
        QString text;
        bool textVisible = false;
        bool barVisible = false;
        int percent = 0;
    };
    void Changed();
    void Apply();

    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
    mutable std::mutex mutex_;
    State state_;
    std::int64_t total_ = 0;
    std::atomic<bool> busy_{false};
    std::atomic<bool> pending_{false};
    std::atomic<int> posted_{0};
};

} // namespace srw::ui

/*
 * Each status call writes into the mutex-guarded state_ and then calls Changed. Changed either
 * applies the state to the label and bar at once on the owning thread or posts a single queued
 * Apply. Apply copies the state under the lock and updates the widgets outside it.
 */
#include "shell/ui/QtStatusSink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>

#include <algorithm>

namespace srw::ui {

QtStatusSink::QtStatusSink(QLabel* label, QProgressBar* bar, QObject* parent)
    : QObject(parent), label_(label), bar_(bar) {
    // ProgressStep only produces percents from 0 to 100, which matches this range.
    if (bar_) bar_->setRange(0, 100);
}

void QtStatusSink::ShowStatus(std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        state_.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // An empty text hides the label.
        state_.textVisible = !text.empty();
    }
    Changed();
}

void QtStatusSink::ProgressStart(std::string_view text, std::int64_t total) {
    {
        std::lock_guard lock(mutex_);
        state_.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        state_.textVisible = true;
        state_.barVisible = true;
        state_.percent = 0;
        // A total of zero or less keeps every step at 0 percent.
        total_ = total > 0 ? total : 0;
    }
    busy_ = true;
    Changed();
}

void QtStatusSink::ProgressStep(std::int64_t n) {
    {
        std::lock_guard lock(mutex_);
        if (!state_.barVisible) return;
        // For example, total 200 and step 50 give 25, and a step past the total is clamped to 100.
        const int pct = total_ > 0 ? static_cast<int>(std::clamp<std::int64_t>(n * 100 / total_, 0, 100)) : 0;
        if (pct == state_.percent) return;  // nothing to redraw
        state_.percent = pct;
    }
    Changed();
}

void QtStatusSink::ProgressEnd() {
    {
        std::lock_guard lock(mutex_);
        state_.textVisible = false;
        state_.barVisible = false;
        state_.percent = 0;
        total_ = 0;
    }
    busy_ = false;
    Changed();
}

void QtStatusSink::Changed() {
    if (QThread::currentThread() == thread()) {
        Apply();
        return;
    }
    // One update in flight is enough: it reads the newest state when it runs.
    if (pending_.exchange(true)) return;
    ++posted_;
    QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
}

void QtStatusSink::Apply() {
    // The flag is cleared before the state is read, so a change that arrives after the copy posts
    // a fresh update instead of being lost.
    pending_ = false;
    State s;
    {
        std::lock_guard lock(mutex_);
        s = state_;
    }
    if (label_) {
        label_->setText(s.text);
        label_->setVisible(s.textVisible);
        label_->repaint();
    }
    if (bar_) {
        bar_->setValue(s.percent);
        bar_->setVisible(s.barVisible);
        bar_->repaint();
    }
}

} // namespace srw::ui

#pragma once
// Status hooks through which long work reports what it does.
//
// The main window shows them in its status line and progress bar; srwcli
// writes them to stderr; tests record them. Calls come from the thread that
// runs the work: a window implementation must be safe to call from a worker
// thread (queue to the GUI thread) so that the window never freezes.

#include <atomic>
#include <cstdint>
#include <string_view>

namespace srw {

class StatusSink {
public:
    virtual ~StatusSink() = default;

    // Show a line of text in the status area.
    virtual void ShowStatus(std::string_view text) = 0;
    // Begin a progress of `total` steps with a caption.
    virtual void ProgressStart(std::string_view text, std::int64_t total) = 0;
    // Position the progress at step n of the total.
    virtual void ProgressStep(std::int64_t n) = 0;
    // Hide the caption and the progress.
    virtual void ProgressEnd() = 0;
    // True while a progress is already running: nested work stays silent.
    virtual bool StatusBusy() const = 0;

    // Abort request for the running work (the recalculation window's button,
    // Ctrl+C in srwcli). Long loops poll it between records.
    bool AbortRequested() const { return abort_.load(std::memory_order_relaxed); }
    void RequestAbort() { abort_.store(true, std::memory_order_relaxed); }
    void ClearAbort() { abort_.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> abort_{false};
};

// A sink that shows nothing; for callers that have no one to tell.
class NullStatusSink final : public StatusSink {
public:
    void ShowStatus(std::string_view) override {}
    void ProgressStart(std::string_view, std::int64_t) override { busy_ = true; }
    void ProgressStep(std::int64_t) override {}
    void ProgressEnd() override { busy_ = false; }
    bool StatusBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

// Runs ProgressStart on construction and ProgressEnd on destruction, unless
// another progress was already running (then it stays silent, as nested work
// must).
class ProgressScope {
public:
    ProgressScope(StatusSink& sink, std::string_view text, std::int64_t total)
        : sink_(sink), owner_(!sink.StatusBusy()) {
        if (owner_) sink_.ProgressStart(text, total);
    }
    ~ProgressScope() {
        if (owner_) sink_.ProgressEnd();
    }
    void Step(std::int64_t n) {
        if (owner_) sink_.ProgressStep(n);
    }
    bool owner() const { return owner_; }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    StatusSink& sink_;
    bool owner_;
};

} // namespace srw

/*
 * Writes status text and a progress percentage to an error stream, rewriting one line on a
 * terminal and printing one line per tenth elsewhere; busy_, caption_, total_ and shown_ carry one
 * progress run from ProgressStart through ProgressStep to ProgressEnd.
 */
#include "shell/TerminalStatus.h"

namespace srw {

TerminalStatus::TerminalStatus(std::ostream& err, bool isTerminal, bool quiet)
    : err_(err), tty_(isTerminal), quiet_(quiet) {}

void TerminalStatus::ShowStatus(std::string_view text) {
    if (quiet_ || text.empty()) return;
    // On a terminal the progress line is erased first, so the status text does not land after a
    // percentage.
    if (tty_ && busy_) err_ << "\r\033[K";
    err_ << text << "\n";
    err_.flush();
}

void TerminalStatus::ProgressStart(std::string_view text, std::int64_t total) {
    busy_ = true;
    caption_ = text;
    total_ = total > 0 ? total : 0;
    shown_ = -1;
    ProgressStep(0);
}

void TerminalStatus::ProgressStep(std::int64_t n) {
    if (quiet_ || !busy_) return;
    // A total of 0 always shows 0%; n 37 of 200 shows 18%.
    int pct = total_ > 0 ? static_cast<int>(n * 100 / total_) : 0;
    if (pct < 0) pct = 0;
    if (pct > 100) pct = 100;
    if (tty_) {
        if (pct == shown_) return;
        err_ << "\r\033[K" << caption_ << " " << pct << "%";
    } else {
        // Off a terminal a line is written only when the tens digit changes: from 37 to 39
        // nothing, at 40 a line; shown_ of -1 forces the first line.
        if (pct / 10 == shown_ / 10 && shown_ >= 0) return;
        err_ << caption_ << " " << pct << "%\n";
    }
    shown_ = pct;
    err_.flush();
}

void TerminalStatus::ProgressEnd() {
    if (!quiet_ && busy_ && tty_) {
        err_ << "\r\033[K";
        err_.flush();
    }
    busy_ = false;
    caption_.clear();
}

} // namespace srw

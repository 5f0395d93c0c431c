#pragma once
// Status hooks on a terminal: progress as a percentage on stderr, redrawn in
// place when stderr is a terminal and written only at each tenth otherwise
// (so a log file gets a few lines, not thousands).

#include <cstdint>
#include <ostream>
#include <string>

#include "storage/common/StatusSink.h"

namespace srw {

class TerminalStatus final : public StatusSink {
public:
    TerminalStatus(std::ostream& err, bool isTerminal, bool quiet = false);

    void ShowStatus(std::string_view text) override;
    void ProgressStart(std::string_view text, std::int64_t total) override;
    void ProgressStep(std::int64_t n) override;
    void ProgressEnd() override;
    bool StatusBusy() const override { return busy_; }

private:
    std::ostream& err_;
    bool tty_;
    bool quiet_;
    bool busy_ = false;
    std::string caption_;
    std::int64_t total_ = 0;
    int shown_ = -1;
};

} // namespace srw

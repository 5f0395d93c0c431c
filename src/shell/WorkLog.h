#pragma once
// The work log as the start-up and the commands see it: one action text per
// event ("старт 2.56h " + login name, "стоп - " + login name, ...). The file
// behind it, "SRW.LOG" of the transactions folder, with its fields and its
// locking, belongs to the implementation; tests keep the lines in memory.

#include <string>
#include <string_view>
#include <vector>

namespace srw {

class WorkLog {
public:
    virtual ~WorkLog() = default;
    // Append one event; false when the log could not be written (the caller
    // goes on: a missing log line never stops the work).
    virtual bool Append(std::string_view action) = 0;
};

class MemoryWorkLog final : public WorkLog {
public:
    bool Append(std::string_view action) override {
        lines_.emplace_back(action);
        return true;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

} // namespace srw

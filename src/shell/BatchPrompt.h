#pragma once
// Messages and questions in an unattended run (srwcli, srw "/R … /Q").
//
// Messages go to the error stream (and to an optional extra sink such as the
// work log). No one can answer a question: the question is written out, the
// run is marked as needing a person, and the answer is the safe one
// (Cancel / No) so the caller stops. The command then fails with a clear
// message and a non-zero exit code.

#include <functional>
#include <ostream>
#include <string>

#include "storage/common/UserPrompt.h"

namespace srw {

class BatchPrompt final : public UserPrompt {
public:
    explicit BatchPrompt(std::ostream& err) : err_(err) {}

    void Message(MessageKind kind, std::string_view text) override;
    bool OkCancel(std::string_view text) override;
    bool YesNo(std::string_view text) override;
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override;
    bool Interactive() const override { return false; }

    // A question was refused because no one could answer it.
    bool neededPerson() const { return neededPerson_; }
    const std::string& lastQuestion() const { return lastQuestion_; }
    int errors() const { return errors_; }

    // Also hand every message to this function (the work log, for one).
    void setEcho(std::function<void(MessageKind, std::string_view)> echo) { echo_ = std::move(echo); }

private:
    bool Refuse(std::string_view text);

    std::ostream& err_;
    bool neededPerson_ = false;
    std::string lastQuestion_;
    int errors_ = 0;
    std::function<void(MessageKind, std::string_view)> echo_;
};

} // namespace srw

#pragma once
// Messages and questions from the core to a person.
//
// The windows implement this with message boxes in the interface language;
// srwcli implements it on the terminal with no questions at all: a question
// that needs a person fails the run (see BatchPrompt in the shell core).
// Texts are UTF-8.

#include <string>
#include <string_view>

namespace srw {

enum class MessageKind { Info, Warning, Error };

class UserPrompt {
public:
    virtual ~UserPrompt() = default;

    // Tell the user something; returns when it has been acknowledged.
    virtual void Message(MessageKind kind, std::string_view text) = 0;
    // OK/Cancel question: true for OK.
    virtual bool OkCancel(std::string_view text) = 0;
    // Yes/No question: true for Yes.
    virtual bool YesNo(std::string_view text) = 0;
    // False in batch runs: no person can answer. Code that would ask may
    // then choose its batch policy (retry for a bounded time, fail).
    virtual bool Interactive() const = 0;
};

// Answers every question with a fixed answer and remembers what was said;
// for tests and for callers that must not be interrupted.
class ScriptedPrompt final : public UserPrompt {
public:
    explicit ScriptedPrompt(bool answer = false) : answer_(answer) {}
    void Message(MessageKind, std::string_view text) override { ++messages_; last_ = text; }
    bool OkCancel(std::string_view text) override { ++questions_; last_ = text; return answer_; }
    bool YesNo(std::string_view text) override { ++questions_; last_ = text; return answer_; }
    bool Interactive() const override { return false; }

    int messages() const { return messages_; }
    int questions() const { return questions_; }
    const std::string& last() const { return last_; }

private:
    bool answer_;
    int messages_ = 0;
    int questions_ = 0;
    std::string last_;
};

} // namespace srw

#pragma once
// Messages and questions from the core to a person.
//
// The windows implement this with message boxes in the interface language;
// srwcli implements it on the terminal with no questions at all: a question
// that needs a person fails the run (see BatchPrompt in the shell core).
// Texts are UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Ask for a value (a number or a text), offering a default; nullopt when
    // the user cancels or no one can answer.
    virtual std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) = 0;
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
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override {
        ++questions_;
        last_ = question;
        if (!answer_) return std::nullopt;
        if (next_ < values_.size()) return values_[next_++];
        return std::string(defaultValue);
    }
    // Answers for AskValue, in order; after them the default is taken.
    void setValues(std::vector<std::string> values) { values_ = std::move(values); next_ = 0; }
    bool Interactive() const override { return false; }

    int messages() const { return messages_; }
    int questions() const { return questions_; }
    const std::string& last() const { return last_; }

private:
    bool answer_;
    int messages_ = 0;
    int questions_ = 0;
    std::string last_;
    std::vector<std::string> values_;
    size_t next_ = 0;
};

} // namespace srw

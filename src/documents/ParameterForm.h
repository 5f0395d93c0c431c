#pragma once
// The questions of a template's ask-all block, as the parameter dialog TFUF
// shows them, and the answers it gives back.
//
// A question has a name (the variable the template sets), the question text,
// a default ("|" ends it; whatever follows was meant for the template) and a
// type: "N" a number, optionally with its decimals ("N2"), "D" a date,
// anything else a text. The form decides what each input starts with and
// whether a typed answer is acceptable; a number or date that does not read
// keeps the dialog open instead of handing the template a value it would
// take for zero.
//
// The answers leave as (name, value) pairs, or as the historical text of
// "name=value" lines each ended by CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"

namespace srw {

struct ParameterQuestion {
    std::string name;
    std::string text;
    std::string defaultText;
    std::string type;  // "N", "N2", "D", "C", ...
};

using ParameterAnswers = std::vector<std::pair<std::string, std::string>>;

class ParameterForm {
public:
    enum class Kind { Text, Number, Date };

    explicit ParameterForm(NumberFormat format = {}) : format_(format) {}

    void AddQuestion(ParameterQuestion q) { questions_.push_back(std::move(q)); }
    const std::vector<ParameterQuestion>& questions() const { return questions_; }
    std::size_t size() const { return questions_.size(); }

    static Kind KindOf(std::string_view type);
    // The decimals of a number question ("N2" -> 2), -1 when not given.
    static int Decimals(std::string_view type);

    // What input i starts with: the default up to the first "|"; for a date
    // "dd.mm.yyyy", or empty when the default is no date; for a number the
    // normalised default.
    std::string InitialText(std::size_t i) const;
    // Empty when `typed` is an acceptable answer to question i, else the
    // message to show. An empty number or date answer is acceptable.
    std::string Check(std::size_t i, std::string_view typed, Lang lang) const;
    // The answer as the template receives it: numbers normalised with a
    // point (and rounded to the question's decimals when it has them), dates
    // as "dd.mm.yyyy", texts as typed.
    std::string Answer(std::size_t i, std::string_view typed) const;

    // The answers in question order; nullopt (and a message) when one of
    // them does not pass Check. `typed` holds one text per question.
    std::optional<ParameterAnswers> Answers(const std::vector<std::string>& typed, Lang lang,
                                            std::size_t* badIndex = nullptr, std::string* message = nullptr) const;
    // "name=value\r\n" per answer.
    static std::string AnswerLines(const ParameterAnswers& answers);

private:
    NumberFormat format_;
    std::vector<ParameterQuestion> questions_;
};

} // namespace srw

/*
 * Turns the typed inputs of a template's parameter dialog into answers. The first letter of each
 * question's type picks a kind. The kind decides the starting text, whether a typed answer is
 * accepted, and how it is normalised. Answers runs Check and then Answer on each question in
 * order, stops at the first refusal, and AnswerLines joins the pairs into name=value lines.
 */
#include "documents/ParameterForm.h"

#include <cctype>

#include "documents/DayMonthYear.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// A copy of the form's number format with a point as the decimal mark. Number answers are then the
// same whatever separator the form itself uses.
NumberFormat PointFormat(NumberFormat f) {
    f.decimalSeparator = '.';
    return f;
}

std::string Quoted(const std::string& question) { return "\"" + TrimBoth(question) + "\": "; }

} // namespace

ParameterForm::Kind ParameterForm::KindOf(std::string_view type) {
    // Only the first character counts, in either case: "n2" is a number, "Date" a date, and an
    // empty type a text.
    if (!type.empty() && (type[0] == 'N' || type[0] == 'n')) return Kind::Number;
    if (!type.empty() && (type[0] == 'D' || type[0] == 'd')) return Kind::Date;
    return Kind::Text;
}

int ParameterForm::Decimals(std::string_view type) {
    // "N" alone gives -1, as does any non-digit met before the cap. The result is capped at 8:
    // "N12" returns 8 as soon as v reaches 12.
    if (type.size() < 2) return -1;
    int v = 0;
    for (std::size_t i = 1; i < type.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(type[i]))) return -1;
        v = v * 10 + (type[i] - '0');
        if (v > 8) return 8;
    }
    return v;
}

std::string ParameterForm::InitialText(std::size_t i) const {
    const ParameterQuestion& q = questions_.at(i);
    // When the default has no '|', find returns npos and substr keeps the whole default.
    const std::string def = q.defaultText.substr(0, q.defaultText.find('|'));
    switch (KindOf(q.type)) {
    case Kind::Date: {
        const auto d = ReadDayMonthYear(def);
        return d ? FormatDayMonthYear(*d) : std::string();
    }
    case Kind::Number:
        // A blank number default stays blank instead of being normalised.
        return TrimBoth(def).empty() ? std::string() : NormalizeNumber(def, format_);
    case Kind::Text:
        break;
    }
    return def;
}

std::string ParameterForm::Check(std::size_t i, std::string_view typed, Lang lang) const {
    const ParameterQuestion& q = questions_.at(i);
    // A blank answer is accepted for every kind; Answer then decides what blank becomes.
    if (TrimBoth(typed).empty()) return {};
    switch (KindOf(q.type)) {
    case Kind::Number:
        if (!ParseNumber(typed, format_))
            return Quoted(q.text) + std::string(Pick(lang, "це не число", "это не число"));
        break;
    case Kind::Date:
        if (!ReadDayMonthYear(typed))
            return Quoted(q.text) +
                   std::string(Pick(lang, "дата має вигляд дд.мм.рррр", "дата вводится как дд.мм.гггг"));
        break;
    case Kind::Text:
        break;
    }
    return {};
}

std::string ParameterForm::Answer(std::size_t i, std::string_view typed) const {
    const ParameterQuestion& q = questions_.at(i);
    switch (KindOf(q.type)) {
    case Kind::Number: {
        if (TrimBoth(typed).empty()) return {};
        const auto v = ParseNumber(typed, format_);
        // Text that does not parse comes back as typed. Check refuses such text before Answers
        // ever calls this.
        if (!v) return std::string(typed);
        const int decimals = Decimals(q.type);
        // With decimals, the number is written with a point, no thousands separator, and zero
        // shown as digits. Without them it goes through FormatPlain.
        return decimals >= 0 ? NumberText(*v, decimals, [&] {
            NumberFormat f = PointFormat(format_);
            f.thousandsSeparator = '\0';
            f.zeroAsBlank = false;
            return f;
        }())
                             : FormatPlain(*v, 8);
    }
    case Kind::Date: {
        const auto d = ReadDayMonthYear(typed);
        // A date that does not read comes back trimmed, so a blank date answer becomes empty.
        return d ? FormatDayMonthYear(*d) : TrimBoth(typed);
    }
    case Kind::Text:
        break;
    }
    return std::string(typed);
}

std::optional<ParameterAnswers> ParameterForm::Answers(const std::vector<std::string>& typed, Lang lang,
                                                       std::size_t* badIndex, std::string* message) const {
    ParameterAnswers out;
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        // A question with no typed entry counts as blank, which Check accepts.
        const std::string text = i < typed.size() ? typed[i] : std::string();
        std::string why = Check(i, text, lang);
        if (!why.empty()) {
            if (badIndex) *badIndex = i;
            if (message) *message = std::move(why);
            return std::nullopt;
        }
        out.emplace_back(questions_[i].name, Answer(i, text));
    }
    return out;
}

std::string ParameterForm::AnswerLines(const ParameterAnswers& answers) {
    std::string out;
    // Every pair, including the last, ends with CR LF.
    for (const auto& [name, value] : answers) out += name + "=" + value + "\r\n";
    return out;
}

} // namespace srw

/*
 * Runs a loaded template: Prepare computes every record's value and gathers the title and foot
 * sections, and Print walks the records once into a sink through RepPass. The call order is load,
 * Prepare, then Print. Two inner helpers stand between the evaluator and the owner. Questions
 * filters every prompt: restricted text, replay, answers given in advance, and the recording of
 * answers. BasicNames answers the date, loop-counter and variable names before passing the rest to
 * OnValue. Variables are simply records, found by a trimmed, upper-cased name without its leading
 * '@'.
 */
#include "templates/TRep.h"

#include <algorithm>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/RepPass.h"

namespace srw {

namespace {

// substr clamps to the length of s, so a string shorter than the prefix compares unequal; an empty
// prefix matches any string.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "  @sum " becomes "SUM"; only one leading '@' is dropped. Record names must be stored in this
// form to be found by SetVar and GetVar.
std::string VarKey(std::string_view name) {
    std::string n = UpperUtf8(TrimBoth(name));
    if (!n.empty() && n.front() == '@') n.erase(0, 1);
    return n;
}

} // namespace

// Questions and messages of a run. Answers given in advance win; a question
// nobody answers is remembered, so a batch run can fail naming it; while
// a restricted text (@SUBST) runs nothing is asked or shown.
class TRep::Questions final : public UserPrompt {
public:
    explicit Questions(TRep& rep) : rep_(rep) {}
    void Message(MessageKind kind, std::string_view text) override {
        // Messages are dropped inside restricted text, during a replayed Print (so nothing is
        // shown twice) and when the context has no prompt.
        if (!rep_.Restricted() && !rep_.replay_ && rep_.ctx_.prompt) rep_.ctx_.prompt->Message(kind, text);
    }
    bool OkCancel(std::string_view text) override {
        // With no prompt, or inside restricted text, both confirmations count as refused.
        return !rep_.Restricted() && rep_.ctx_.prompt && rep_.ctx_.prompt->OkCancel(text);
    }
    bool YesNo(std::string_view text) override {
        return !rep_.Restricted() && rep_.ctx_.prompt && rep_.ctx_.prompt->YesNo(text);
    }
    std::optional<std::string> AskValue(std::string_view question, std::string_view defaultValue) override {
        if (rep_.Restricted()) return std::nullopt;
        // A replay hands out the first Print's answers in order; once they run out, further
        // questions are asked afresh.
        if (rep_.replay_ && rep_.answerPos_ < rep_.printAnswers_.size()) return rep_.printAnswers_[rep_.answerPos_++];
        std::optional<std::string> answer = Ask(question, defaultValue);
        // Only a first Print records answers, including nullopt, so a question cancelled then is
        // cancelled again in the replay. Questions asked during Prepare are not recorded.
        if (rep_.inPrint_ && !rep_.replay_) rep_.printAnswers_.push_back(answer);
        return answer;
    }
    bool Interactive() const override { return rep_.ctx_.prompt && rep_.ctx_.prompt->Interactive(); }

private:
    // Answers given in advance are tried first under the question's name, then under its text. An
    // empty name (no current record) is skipped.
    std::optional<std::string> Ask(std::string_view question, std::string_view defaultValue) {
        const std::string name = rep_.QuestionName();
        for (const std::string& key : {name, std::string(question)}) {
            auto it = rep_.answers_.find(key);
            if (!key.empty() && it != rep_.answers_.end()) return it->second;
        }
        std::optional<std::string> answer;
        if (rep_.ctx_.prompt) answer = rep_.ctx_.prompt->AskValue(question, defaultValue);
        // A cancelled or unanswered question is listed once, under its name, or under its text
        // when no record is current.
        if (!answer) {
            const std::string who = name.empty() ? std::string(question) : name;
            auto& list = rep_.unanswered_;
            if (std::find(list.begin(), list.end(), who) == list.end()) list.push_back(who);
        }
        return answer;
    }

    TRep& rep_;
};

// The names every run knows without the template functions: the
// interpreter's date, the loop counter and the variables; the rest goes to
// the owner. The full function set comes through SetResolver.
class TRep::BasicNames final : public NameResolver {
public:
    explicit BasicNames(TRep& rep) : rep_(rep) {}
    std::optional<double> Resolve(std::string_view name, std::string_view arguments) override {
        // The built-in names are answered only for the argument text "0"; any other arguments go
        // straight to the owner.
        const bool bare = arguments == "0";
        if (bare) {
            if (name == "@NUMP") return rep_.loopCounter_;
            if (name == "@M") return rep_.month_;
            if (name == "@D") return rep_.day_;
            // Quarter from month: month 5 gives (5-1)/3+1 = 2; month 12 gives 4.
            if (name == "@Q") return (rep_.month_ - 1) / 3 + 1;
            if (name == "@YEAR") return rep_.ctx_.year;
            // Two-digit year: 2024 gives 24.
            if (name == "@YEAR2") return rep_.ctx_.year % 100;
            if (!name.empty() && name.front() == '@' && rep_.HasRecords()) {
                // A variable whose text is not a number yields 0 instead of reaching the owner; a
                // name with no record falls through to OnValue.
                if (auto v = rep_.GetVar(name)) return ParseNumber(*v, rep_.fmt_.Numbers()).value_or(0.0);
            }
        }
        return rep_.OnValue(name, arguments);
    }

private:
    TRep& rep_;
};

// Members initialise in declaration order, and questions_ and basic_ come before eval_, so the
// evaluator receives live pointers. It starts with BasicNames as its resolver.
TRep::TRep(RepContext context)
    : ctx_(std::move(context)),
      fmt_(ctx_.format),
      questions_(std::make_unique<Questions>(*this)),
      basic_(std::make_unique<BasicNames>(*this)),
      eval_(ctx_.format.Numbers(), ctx_.lang, questions_.get(), basic_.get()),
      month_(ctx_.month),
      day_(ctx_.day) {}

TRep::~TRep() = default;

// Null restores BasicNames, so the evaluator never lacks a resolver.
void TRep::SetResolver(NameResolver* names) { eval_.SetResolver(names ? names : basic_.get()); }

UserPrompt* TRep::Prompt() { return questions_.get(); }

// The loaded records replace the held ones even when loading fails, so a partial read becomes the
// template.
bool TRep::LoadTemplate(const std::string& path) {
    RepLoader loader(ctx_.fileFolders, questions_.get(), ctx_.lang);
    RepLoaded loaded;
    const bool ok = loader.LoadFile(path, loaded);
    TakeLoaded(loaded);
    return ok;
}

bool TRep::LoadTemplateText(std::string_view utf8) {
    RepLoader loader(ctx_.fileFolders, questions_.get(), ctx_.lang);
    RepLoaded loaded;
    const bool ok = loader.LoadText(utf8, loaded);
    TakeLoaded(loaded);
    return ok;
}

// titles_ and feet_ hold copies of the old records, so they are dropped with them.
void TRep::TakeLoaded(RepLoaded& loaded) {
    records_ = std::move(loaded.records);
    askAll_ = loaded.askAll;
    recompute_ = loaded.recompute;
    titles_.clear();
    feet_.clear();
}

// Restores the owner's format and clears the per-run state. Both Prepare and Print call it, so
// settings changed by one run start over in the next.
void TRep::ResetRunState() {
    fmt_ = ctx_.format;
    vShift_ = 0;
    hShift_ = 0;
    blankSection_ = false;
    printZeros_ = true;
    loopCounter_ = 0;
    lastRest_.clear();
}

void TRep::Prepare() {
    ResetRunState();
    titles_.clear();
    feet_.clear();
    // With "$ASKALL", every question is answered before any cell is computed, so later cells see
    // the answers; the loop then skips the "?" records so they are not asked twice.
    if (askAll_) AskAllQuestions();
    bool inTitle = false;
    bool inFoot = false;
    for (size_t i = 0; i < records_.size(); ++i) {
        // Any question raised while a record is evaluated is named after that record.
        currentRecord_ = static_cast<int>(i);
        if (askAll_ && StartsWith(records_[i].expr, "?")) continue;
        // Every record that is not a "$" directive, including "%" lines, is evaluated and keeps
        // its text as its value; directives only switch state.
        if (records_[i].name != "$") {
            std::string v = EvalText(records_[i].expr);
            records_[i].value = std::move(v);
        } else if (records_[i].expr == "NO1000SEPARATOR") {
            fmt_.thousands = false;
        } else if (records_[i].expr == "TITLE") {
            // TITLE and FOOT toggle a section and are not copied themselves. A record between two
            // TITLE lines is copied into titles_ with its computed value.
            inTitle = !inTitle;
            continue;
        } else if (records_[i].expr == "FOOT") {
            inFoot = !inFoot;
            continue;
        }
        if (inTitle) titles_.push_back(records_[i]);
        if (inFoot) {
            feet_.push_back(records_[i]);
            // The foot copy keeps its width; only the record in records_ is set to width 0.
            records_[i].width = 0;
        }
    }
    currentRecord_ = -1;
    preparedValues_.clear();
    // Snapshot of the prepared values that a later Print restores before replaying.
    for (const calcrec& r : records_) preparedValues_.push_back(r.value);
    // The next Print is again a first run: it records answers and sequences afresh.
    printed_ = false;
    printAnswers_.clear();
    printSeqs_.clear();
}

RepOutput TRep::Output() const {
    // Only a "$" directive in the first record chooses the output; anything else previews.
    if (records_.empty() || records_[0].name != "$") return RepOutput::Preview;
    if (records_[0].expr == "MSWORD") return RepOutput::Word;
    if (records_[0].expr == "MSEXCEL") return RepOutput::Excel;
    return RepOutput::Preview;
}

RepOrientation TRep::Orientation() const {
    if (records_.empty() || records_[0].name != "$") return RepOrientation::Settings;
    if (records_[0].expr == "LANDSCAPE") return RepOrientation::Landscape;
    if (records_[0].expr == "PORTRAIT") return RepOrientation::Portrait;
    return RepOrientation::Settings;
}

bool TRep::Print(PrintSink& sink) {
    ResetRunState();
    // Every Print after the first one following a Prepare replays. Values are restored only while
    // the record count still matches the snapshot.
    replay_ = printed_;
    if (replay_ && preparedValues_.size() == records_.size())
        for (size_t i = 0; i < records_.size(); ++i) records_[i].value = preparedValues_[i];
    // Replay starts at the first recorded answer and sequence value.
    answerPos_ = 0;
    seqPos_ = 0;
    inPrint_ = true;
    RepPass pass(*this, sink);
    const bool ok = pass.Run();
    inPrint_ = false;
    replay_ = false;
    // Set even when the pass failed, so the next Print replays.
    printed_ = true;
    currentRecord_ = -1;
    return ok;
}

// --- Questions ----------------------------------------------------------------

std::string TRep::QuestionName() const {
    // Outside a record there is no name; Questions then falls back to the question text.
    if (currentRecord_ < 0 || currentRecord_ >= static_cast<int>(records_.size())) return {};
    const calcrec& r = records_[currentRecord_];
    if (!r.name.empty() && r.name != "$" && r.name != "%") return r.name;
    // Directive, settings and unnamed records are named by 1-based position: index 4 gives
    // "_LINE5".
    return "_LINE" + std::to_string(currentRecord_ + 1);
}

void TRep::AskAllQuestions() {
    std::vector<RepQuestion> list;
    std::vector<size_t> owners;
    for (size_t i = 0; i < records_.size(); ++i) {
        const calcrec& r = records_[i];
        // A question record is "?", an optional '=' (number) or '#' (date), the question text, and
        // an optional '|' default expression. For example, "?=Amount|100" gives type 'N', question
        // "Amount" and default EvalText("100").
        if (r.name == "$" || !StartsWith(r.expr, "?")) continue;
        std::string_view body = std::string_view(r.expr).substr(1);
        RepQuestion q;
        if (!body.empty() && (body.front() == '=' || body.front() == '#')) {
            q.type = body.front() == '=' ? 'N' : 'D';
            body.remove_prefix(1);
        }
        const size_t bar = body.find('|');
        q.question = std::string(body.substr(0, bar));
        // Set before the default is evaluated, so any question inside the default is named after
        // this record.
        currentRecord_ = static_cast<int>(i);
        if (bar != std::string_view::npos) q.defaultValue = EvalText(body.substr(bar + 1));
        // Unnamed questions are renamed for good, so the SetVar at the end finds them.
        if (r.name.empty() || r.name == "%") records_[i].name = "_LINE" + std::to_string(i + 1);
        q.name = records_[i].name;
        q.answer = q.defaultValue;
        list.push_back(std::move(q));
        owners.push_back(i);
    }
    currentRecord_ = -1;
    if (list.empty()) return;
    // Answers given in advance prefill the dialog by name only. On cancel, every question is
    // listed as unanswered, yet its prefilled or default answer is still stored below.
    if (ctx_.askAll) {
        // The dialog answers all at once; answers given in advance fill it.
        for (RepQuestion& q : list)
            if (auto it = answers_.find(q.name); it != answers_.end()) q.answer = it->second;
        if (!ctx_.askAll(list))
            for (const RepQuestion& q : list) unanswered_.push_back(q.name);
    } else {
        for (size_t k = 0; k < list.size(); ++k) {
            // Each question goes through Questions::AskValue with its record current, so naming,
            // answers given in advance and recording all apply; a cancelled one keeps its default.
            currentRecord_ = static_cast<int>(owners[k]);
            if (auto a = questions_->AskValue(list[k].question, list[k].defaultValue)) list[k].answer = *a;
        }
        currentRecord_ = -1;
    }
    // The answers become the question records' values.
    for (const RepQuestion& q : list) SetVar(q.name, q.answer);
}

// Reads "question,default,...": "Name?,John,x" gives question "Name?" and default "John". The
// question is cut to 254 bytes, and a cancelled question returns the default.
std::string TRep::AskText(std::string_view body) {
    const size_t comma = body.find(',');
    std::string question(body.substr(0, comma));
    if (question.size() > 254) question.resize(254);
    std::string def;
    if (comma != std::string_view::npos) {
        std::string_view rest = body.substr(comma + 1);
        def = std::string(rest.substr(0, rest.find(',')));
    }
    auto answer = questions_->AskValue(question, def);
    return answer ? *answer : def;
}

void TRep::Say(std::string_view text) { questions_->Message(MessageKind::Info, text); }

// --- Callbacks ------------------------------------------------------------------

std::optional<double> TRep::OnValue(std::string_view name, std::string_view arguments) {
    if (!onValue_) return std::nullopt;
    return onValue_(name, arguments);
}

std::optional<std::string> TRep::OnText(std::string_view text) {
    // The owner's texts are not consulted inside restricted text.
    if (!onText_ || Restricted()) return std::nullopt;
    return onText_(text);
}

std::optional<ProductionDayCounts> TRep::ProductionDays(int year, int month) {
    if (!ctx_.productionDays) return std::nullopt;
    return ctx_.productionDays(year, month);
}

double TRep::EvalNumber(std::string_view text) {
    // fmt_ can change during a run and is reset between runs, so the evaluator receives the
    // current format and the run's prompt on every call.
    eval_.SetNumberFormat(fmt_.Numbers());
    eval_.SetPrompt(questions_.get());
    return eval_.EvalNumber(text);
}

// --- Variables ------------------------------------------------------------------

void TRep::SetVar(std::string_view name, std::string_view value) {
    // Only the first record with the name changes; an unknown name is ignored, and no new variable
    // is created.
    const std::string key = VarKey(name);
    for (calcrec& r : records_)
        if (r.name == key) {
            r.value = std::string(value);
            return;
        }
}

// The first matching record wins; an empty value is returned as "", not nullopt.
std::optional<std::string> TRep::GetVar(std::string_view name) {
    const std::string key = VarKey(name);
    for (const calcrec& r : records_)
        if (r.name == key) return r.value;
    return std::nullopt;
}

void TRep::ClearVar(std::string_view name) { SetVar(name, ""); }

} // namespace srw

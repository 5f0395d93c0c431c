#pragma once
// TRep: the interpreter of report and form templates.
//
// A template is a list of records (`calcrec`): cells placed at a column and
// a row of the sheet and computed from an expression, directives ("$...")
// and settings lines ("%..."). The owner creates a TRep for one print,
// loads a file, assigns its two callbacks (numbers and loop stepping through
// OnValue, texts through OnText), calls Prepare and Print, and frees it.
//
// Positions are the units of the print job's graphic calls: a cell's column
// is x, its row y, its width the box width (millimetres; tenths of a
// millimetre for a fine "!" cell). The page number goes at 10, 5 in a
// field 200 wide, centred; a second copy is drawn 140 lower.
//
// A run renders once. Print walks the records a single time into the sink,
// which keeps the pages in its own model; nothing is re-run per page, so
// counters, questions, messages and accumulating variables happen exactly
// once. When the preview lays the pages out again (its settings changed),
// a further Print replays the first: the cells start from the values
// Prepare left, questions take the answers given the first time, counters
// the values they gave, and messages are not shown again, so the pages are
// the same and nothing happens twice. Everything a run may change (decimals, decimal point, grouping,
// rounding step, shifts, zero suppression, blank section) lives in this
// object and is set back to the owner's start values at the start of every
// Prepare and Print, so a "%ROUND" of one form never leaks into the next one
// nor into the ledger, whose rounding step is never touched.
//
// Questions have names: the cell's variable name, or "_LINE" + its 1-based
// position. Answers given in advance (SetAnswers) are taken without asking;
// a question nobody answered (batch run) or that the user cancelled keeps
// its default and is listed in Unanswered().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/UserPrompt.h"
#include "templates/NumberEvaluator.h"
#include "templates/RepCalendar.h"
#include "templates/RepEnv.h"
#include "templates/RepFormat.h"
#include "templates/RepLoad.h"
#include "templates/SumpFunction.h"

namespace srw {

class PrintSink;
class RepPass;

// What the first record asks for.
enum class RepOutput { Preview, Word, Excel };
enum class RepOrientation { Settings, Portrait, Landscape };

// One question of the "$ASKALL" dialog.
struct RepQuestion {
    std::string name;
    std::string question;
    std::string defaultValue;
    char type = 'C';  // 'N' number, 'D' date, 'C' text
    std::string answer;
};

// What the owner gives a run; copied into the TRep.
struct RepContext {
    RepFormat format;                 // settings' formats (MakeRepFormat)
    Lang lang = Lang::Ukrainian;      // interface language of messages
    SumpSettings sump;                // amounts in words, month names
    UserPrompt* prompt = nullptr;     // messages and questions; may be null
    int year = 2000;                  // working year
    int month = 1;                    // working month
    int day = 1;                      // working day
    // Folders in which files named by templates may be found ("$INCLUDE",
    // "@SUBST", "@PICTURE"): the descriptors folder and the data folder.
    std::vector<std::string> fileFolders;
    std::string dataFolder;           // counters (seq#.dbf)
    std::string currentFolder;        // the bank table BANKS.DBF
    std::string calendarFolder;       // the working-days file (settings' text)
    char accountSeparator = '/';
    RepUser user;
    std::string anSelResult;
    std::function<std::optional<ProductionDayCounts>(int year, int month)> productionDays;
    // Asks all questions of "$ASKALL" at once; false when cancelled. Unset:
    // one question after another through the prompt.
    std::function<bool(std::vector<RepQuestion>&)> askAll;
    // Organisation and user constants ("%НАИМЕНОВАНИЕ", user constant
    // names); unset: none.
    std::function<std::optional<std::string>(std::string_view code)> constantText;
};

class TRep final : public RepEnv {
public:
    // An owner answers the names it knows and nullopt for the rest, which
    // the interpreter then takes as it would without an owner (a bare
    // currency code is its rate, anything else 0).
    using ValueCallback = std::function<std::optional<double>(std::string_view name, std::string_view arguments)>;
    using TextCallback = std::function<std::string(std::string_view text)>;

    explicit TRep(RepContext context);
    ~TRep() override;
    TRep(const TRep&) = delete;
    TRep& operator=(const TRep&) = delete;

    // Discards all records and reads the file; false (with a message) when
    // it cannot be read or reading was stopped: the template is then what
    // was read before the stop (empty when nothing could be read).
    bool LoadTemplate(const std::string& path);
    // The same from a text already in memory (UTF-8); includes resolve in
    // the context's folders.
    bool LoadTemplateText(std::string_view utf8);
    // Computes the cells and collects titles and feet.
    void Prepare();
    // The preview pass into `sink`, once: BeginJob ... EndJob (EndJob always
    // runs). False when the sink refused the job or could not finish it.
    bool Print(PrintSink& sink);
    // By the first record: office output or the preview, and the page
    // orientation the template asks for (Settings: none).
    RepOutput Output() const;
    RepOrientation Orientation() const;

    // --- Owner's callbacks and choices ----------------------------------------
    void SetOnValue(ValueCallback f) { onValue_ = std::move(f); }
    void SetOnText(TextCallback f) { onText_ = std::move(f); }
    // The numeric names of template expressions (the template functions);
    // unset, only variables, the date names and OnValue are known.
    void SetResolver(NameResolver* names);
    void SetMonth(int month) { month_ = month; }
    void SetDay(int day) { day_ = day; }
    void SetCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
    void SetPrintBlank(bool on) { printBlank_ = on; }
    void SetSilent(bool on) { eval_.SetSilent(on); }
    void SetAnswers(std::map<std::string, std::string> answers) { answers_ = std::move(answers); }
    const std::vector<std::string>& Unanswered() const { return unanswered_; }

    // --- Evaluation -----------------------------------------------------------
    double EvalNumber(std::string_view text) override;
    std::string EvalText(std::string_view text) override;
    bool EvalCondition(std::string_view text) override;
    std::string ExpandAtTerms(std::string_view text);
    bool LastError() const { return eval_.LastError(); }

    // --- Variables --------------------------------------------------------------
    void SetVar(std::string_view name, std::string_view value);
    std::optional<std::string> GetVar(std::string_view name) override;
    void ClearVar(std::string_view name) override;

    const std::vector<calcrec>& Records() const { return records_; }
    const std::vector<calcrec>& Titles() const { return titles_; }
    const std::vector<calcrec>& Feet() const { return feet_; }
    const std::string& BankTown() const { return bankTown_; }

    // --- RepEnv -----------------------------------------------------------------
    int Year() const override { return ctx_.year; }
    int Month() const override { return month_; }
    int Day() const override { return day_; }
    RepFormat& Format() override { return fmt_; }
    bool HasRecords() const override { return !records_.empty(); }
    std::optional<double> OnValue(std::string_view name, std::string_view arguments) override;
    std::optional<std::string> OnText(std::string_view text) override;
    int LoopCounter() const override { return loopCounter_; }
    RepUser User() const override { return ctx_.user; }
    std::string AnSelResult() const override { return ctx_.anSelResult; }
    std::optional<ProductionDayCounts> ProductionDays(int year, int month) override;
    UserPrompt* Prompt() override;
    bool Restricted() const override { return restricted_ > 0; }
    const RepCalendar& WorkCalendar() const override;
    Lang Language() const override { return ctx_.lang; }

private:
    friend class RepPass;
    class Questions;
    class BasicNames;

    void ResetRunState();
    // Takes what a loader read in place of the records held.
    void TakeLoaded(RepLoaded& loaded);
    void AskAllQuestions();
    std::string AskText(std::string_view body);
    void Say(std::string_view text);
    std::string QuestionName() const;

    // EvalText pieces (EvalText*.cpp).
    std::string NumericCell(std::string_view body);
    std::string PercentItem(std::string_view text);
    std::optional<std::string> TextFunction(std::string_view text);
    std::optional<std::string> DateFunction(std::string_view text);
    std::string ItemSequence(std::string_view text);
    std::string CalendarDays(std::string_view text);
    std::string NextSequence(const std::string& key, const std::string& start);
    std::string CounterNext(const std::string& key, const std::string& start);
    std::string BankName(std::string_view inside);
    std::string Subst(std::string_view text);
    std::string RoundedText(double value, int decimals, bool grouped);
    std::optional<std::string> ResolveFile(std::string_view name) const;

    RepContext ctx_;
    RepFormat fmt_;
    std::unique_ptr<Questions> questions_;
    std::unique_ptr<BasicNames> basic_;
    NumberEvaluator eval_;
    ValueCallback onValue_;
    TextCallback onText_;

    std::vector<calcrec> records_;
    std::vector<calcrec> titles_;
    std::vector<calcrec> feet_;
    bool askAll_ = false;
    bool recompute_ = false;

    int month_;
    int day_;
    int copies_ = 1;
    bool printBlank_ = true;
    bool blankSection_ = false;
    bool printZeros_ = true;
    int vShift_ = 0;
    int hShift_ = 0;
    int loopCounter_ = 0;
    int restricted_ = 0;
    int textDepth_ = 0;  // nesting of EvalText (a text that names itself)
    int currentRecord_ = -1;
    std::string bankTown_;
    mutable std::optional<RepCalendar> calendar_;
    std::string lastRest_;  // what the sink cut off the last narrow field

    std::map<std::string, std::string> answers_;
    std::vector<std::string> unanswered_;

    // Replay of a second Print (see above).
    bool inPrint_ = false;
    bool printed_ = false;
    bool replay_ = false;
    std::vector<std::string> preparedValues_;
    std::vector<std::optional<std::string>> printAnswers_;
    std::vector<std::string> printSeqs_;
    size_t answerPos_ = 0;
    size_t seqPos_ = 0;
};

} // namespace srw

/*
 * Feeds a template loop with one month's journal transactions for an account. Attach routes the
 * run's number and text callbacks here. A "LOOP" call with INIT reads the account from the named
 * template variable and loads the matching entries, and each later "LOOP" call steps pos_ forward.
 * The TR_ names read the row at pos_, which is 1-based; 0 means before the first row.
 */
#include "templates/TRepJournalOwner.h"

#include "ledger/TTran.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"
#include "templates/TRep.h"

namespace srw {

TRepJournalOwner::TRepJournalOwner(JournalEnv env, std::string accountVariable)
    : env_(std::move(env)), variable_(std::move(accountVariable)) {}

void TRepJournalOwner::Attach(TRep& rep) {
    rep_ = &rep;
    rep.SetOnValue([this](std::string_view n, std::string_view a) { return Value(n, a); });
    rep.SetOnText([this](std::string_view t) { return Text(t); });
}

void TRepJournalOwner::Load() {
    rows_.clear();
    error_.clear();
    // Before Attach there is no run, so the text is empty and the load fails with the error below.
    const std::string text = rep_ ? TrimBoth(rep_->GetVar(variable_).value_or("")) : std::string();
    // A missing or unreadable account leaves no rows, so the loop ends at once, and error_ names
    // the variable.
    if (text.empty() || !TryParseCode(text, env_.separator, account_)) {
        error_ = "no account in " + variable_;
        return;
    }
    TTran tran(env_);
    tran.SetYear(env_.year);
    // The year comes from the journal settings, the month from the run.
    tran.SetMonth(rep_->Month());
    if (!tran.ReadForSheet(account_)) {
        error_ = tran.LastError();
        return;
    }
    for (const TranEntry& e : tran.Entries()) rows_.push_back(e.rec);
}

std::optional<double> TRepJournalOwner::Value(std::string_view name, std::string_view arguments) {
    if (name == "LOOP") {
        if (arguments == "INIT" || arguments == "INITX") {
            Load();
            pos_ = 0;
            return 0.0;
        }
        // "LOOP" returns -1 while a row is left and 0 at the end. With 3 rows: INIT sets pos 0,
        // three calls return -1 (pos 1, 2, 3), and the fourth returns 0.
        if (pos_ < Count()) {
            ++pos_;
            return -1.0;
        }
        return 0.0;
    }
    // Outside a row no name belongs to this owner.
    if (pos_ < 1 || pos_ > Count()) return std::nullopt;
    const tranz& t = rows_[pos_ - 1];
    if (name == "TR_DAY") return t.Day();
    if (name == "TR_SUM") return t.Sum();
    if (name == "TR_QTY") return t.Quantity();
    // The amount counts on a side only when that side's code matches the loaded account.
    if (name == "TR_SUMD") return CodeMatches(t.Debit(), account_) ? t.Sum() : 0.0;
    if (name == "TR_SUMC") return CodeMatches(t.Credit(), account_) ? t.Sum() : 0.0;
    return std::nullopt;
}

std::string TRepJournalOwner::Text(std::string_view text) {
    if (pos_ >= 1 && pos_ <= Count()) {
        const tranz& t = rows_[pos_ - 1];
        if (text == "TR_DT") return FormatCode(t.Debit(), env_.separator);
        if (text == "TR_KT") return FormatCode(t.Credit(), env_.separator);
        if (text == "TR_DOC") return TrimBoth(DosToUtf8(t.Doc()));
    }
    // Unknown texts, and any text outside a row, come back unchanged.
    return std::string(text);
}

} // namespace srw

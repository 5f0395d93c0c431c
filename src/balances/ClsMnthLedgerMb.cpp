/*
 * Implements the period operations' ledger interface over the working year's calculators: month
 * recalculation and the stale-month query go to MbCalc, closing rests are read back through a new
 * TOborot, and the analytic year end copies December's rests into month 0 of the next year through
 * two TAnCalc objects.
 */
#include "balances/ClsMnthLedgerMb.h"

#include <string_view>

#include "balances/TOborot.h"

namespace srw {

bool ClsMnthLedgerMb::CalcMonth(int month) {
    const CalcOutcome outcome = calc_.CalcMonth(month);
    // Wrong accounts are shown by the recalculation window; the other
    // failures only come back as text.
    UserPrompt* prompt = calc_.Env().journal.prompt;
    // WrongAccounts still yields false through ok(), but its text is left to the recalculation
    // window; an empty message or no prompt shows nothing.
    if ((outcome.status == CalcStatus::Aborted || outcome.status == CalcStatus::Failed) && prompt &&
        !outcome.message.empty())
        prompt->Message(MessageKind::Error, outcome.message);
    return outcome.ok();
}

std::vector<RowRests> ClsMnthLedgerMb::ClosingRests(int month) {
    const MbEnv& env = calc_.Env();
    if (!env.chart) return {};
    TOborot ob(*env.chart, calc_.Files(), env.journal.prompt, env.journal.lang);
    if (!ob.LoadRests(month)) return {};
    std::vector<RowRests> out;
    out.reserve(static_cast<std::size_t>(ob.Count()));
    // After LoadRests(month) the open fields hold the rests at the end of that month, so they, not
    // the close fields, are returned.
    for (const obitem& item : ob.Items()) out.push_back({item.openDebit, item.openCredit});
    return out;
}

bool ClsMnthLedgerMb::CarryAnalyticRests(const AccountCode& account) {
    CheckAn(an_, 12, account);
    TAnCalc december(an_);
    if (!december.SetAccount(account) || !december.ReadRests(12)) return false;

    // The same environment one year on, so the opening rests are written to the next year's files.
    AnEnv nextEnv = an_;
    nextEnv.journal.year += 1;
    TAnCalc opening(nextEnv);
    if (!opening.SetAccount(account)) return false;
    for (const anitem& item : december.Items())
        opening.AddItem(december.Letter(), item.object, std::string_view(item.doc.data(), item.doc.size()), item.sum,
                        item.nn, item.sum2);
    // Month 0 is never recalculated, so nothing needs recording as used.
    return opening.WriteRests(0, nullptr);
}

bool ClsMnthLedgerMb::RecalcGoods(const AccountCode& account, int month) {
    return an_.goodsRecalc && an_.goodsRecalc(account, month);
}

} // namespace srw

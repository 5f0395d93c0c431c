/*
 * Mirrors the chart as one obitem per account, in chart order, and fills these from the chart or
 * from ledger file A. File A is read as consecutive monthly blocks of Count() records, and its
 * valid block count is checked against the chart. LoadRests sets opening balances, LoadMonth takes
 * one month's turnovers and closing balances, and AddTurnovers accumulates turnovers over several
 * calls.
 */
#include "balances/TOborot.h"

#include "ledger/Chart.h"

namespace srw {

TOborot::TOborot(const Chart& chart, LedgerFile files, UserPrompt* prompt, Lang lang)
    : chart_(chart), files_(std::move(files)), prompt_(prompt), lang_(lang) {
    items_.reserve(static_cast<std::size_t>(chart.AccountCount()));
    for (const ChartRecord& r : chart.Records()) {
        obitem it;
        it.code = r.Code();
        it.type = r.Type();
        it.flags = r.Flags();
        it.letter = r.Directory();
        items_.push_back(std::move(it));
    }
}

obitem TOborot::GetItem(int index) const {
    // An out-of-range index yields a default obitem instead of failing.
    if (index < 0 || index >= Count()) return obitem{};
    return items_[static_cast<std::size_t>(index)];
}

bool TOborot::Block(int month, std::vector<mbrec>& a, int& valid) {
    (void)month;
    valid = 0;
    const ReadState st = files_.ReadA(a);
    if (st == ReadState::Failed) {
        if (prompt_) prompt_->Message(MessageKind::Error, OpenErrorText(lang_, files_.Name('A')));
        return false;
    }
    if (st == ReadState::Missing) {
        // A missing file A is not an error: valid becomes -1 and the call succeeds.
        valid = -1;
        return true;
    }
    // valid is the number of leading month blocks that fit the chart.
    valid = LedgerFile::ValidBlocks(a, chart_);
    return true;
}

int TOborot::ValidMonths() {
    std::vector<mbrec> a;
    int valid = 0;
    if (!Block(0, a, valid)) return -1;
    // A read failure yields -1, while an absent file A counts as zero months.
    return valid < 0 ? 0 : valid;
}

bool TOborot::LoadRests(int month) {
    restsFromOwnBlock_ = month <= 0;
    if (month <= 0) {
        for (int i = 0; i < Count(); ++i) {
            items_[static_cast<std::size_t>(i)].openDebit = chart_.GetAccount(i).Debet();
            items_[static_cast<std::size_t>(i)].openCredit = chart_.GetAccount(i).Credit();
        }
        return true;
    }
    std::vector<mbrec> a;
    int valid = 0;
    if (!Block(month, a, valid)) return false;
    if (valid < 0) return true;  // no file A: nothing to load
    // The balances come from block k's closing figures. For month 5 with only 3 valid blocks,
    // block 3 is used and restsFromOwnBlock_ becomes false.
    const int k = std::min(month, valid);
    if (k == 0) {
        // With no valid block, the chart's balances are used. The flag is cleared again because
        // LoadRests(0) set it.
        LoadRests(0);
        restsFromOwnBlock_ = false;
        return true;
    }
    restsFromOwnBlock_ = k == month;
    // Block k holds records (k-1)*Count() through k*Count()-1, one per chart account in order.
    const std::size_t base = static_cast<std::size_t>((k - 1) * Count());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].openDebit = a[base + i].slddt;
        items_[i].openCredit = a[base + i].sldct;
    }
    return true;
}

bool TOborot::LoadMonth(int month) {
    std::vector<mbrec> a;
    int valid = 0;
    if (!Block(month, a, valid)) return false;
    // Months beyond the valid blocks leave the items untouched and still succeed.
    if (month < 1 || month > valid) return true;
    const std::size_t base = static_cast<std::size_t>((month - 1) * Count());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].turnDebit = a[base + i].debet;
        items_[i].turnCredit = a[base + i].credit;
        items_[i].closeDebit = a[base + i].slddt;
        items_[i].closeCredit = a[base + i].sldct;
    }
    return true;
}

bool TOborot::AddTurnovers(int month) {
    std::vector<mbrec> a;
    int valid = 0;
    if (!Block(month, a, valid)) return false;
    if (month < 1 || month > valid) return true;
    const std::size_t base = static_cast<std::size_t>((month - 1) * Count());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Turnovers are added, not assigned, and nothing here resets them.
        items_[i].turnDebit += a[base + i].debet;
        items_[i].turnCredit += a[base + i].credit;
    }
    return true;
}

void TOborot::AddCorrespondent(std::vector<Correspondent>& list, const AccountCode& code, double sum) {
    // The first entry whose code matches absorbs the sum. Otherwise a new entry is appended.
    for (Correspondent& c : list)
        if (CodeMatches(c.code, code)) {
            c.sum += sum;
            return;
        }
    list.push_back(Correspondent{code, sum});
}

} // namespace srw

/*
 * Three ledger lookups over the files of LedgerFile. GetShRests reads one chart row of one month's
 * block of file A, or the chart's opening rests for month 0. GetKorOborot sums the file B records
 * whose debit and credit codes match two patterns over a range of months. SetExpansion writes a
 * code's amount for a month into file C under its lock, then drops the month stamps from that
 * month on. The two readers return zeros on any failure rather than an error.
 */
#include "balances/MbCalcQueries.h"

#include "ledger/Chart.h"

namespace srw {

ShRests GetShRests(const LedgerFile& files, const Chart& chart, int month, const AccountCode& account) {
    const int row = chart.IndexOf(account);
    // IndexOf gives a value at or past the row count for a code the chart lacks, hence the >=
    // test. Months run from 0 to 12.
    if (row >= chart.AccountCount() || month < 0 || month > 12) return {};
    if (month == 0) {
        const ChartRecord& r = chart.GetAccount(row);
        return {r.Debet(), r.Credit(), 0, 0};
    }
    std::vector<mbrec> a;
    // ValidBlocks must reach `month`. Otherwise block month is absent or was laid out for another
    // chart, and the index below would read the wrong rows.
    if (files.ReadA(a) != ReadState::Ok || LedgerFile::ValidBlocks(a, chart) < month) return {};
    // Blocks follow one another month by month, one record per chart row. With 500 rows, month 3
    // and row 7 give record 2*500+7 = 1007.
    const mbrec& r = a[static_cast<std::size_t>((month - 1) * chart.AccountCount() + row)];
    return {r.slddt, r.sldct, r.debet, r.credit};
}

double GetKorOborot(const LedgerFile& files, const Chart& chart, const AccountCode& debit, const AccountCode& credit,
                    int first, int last) {
    if (chart.IndexOf(debit) >= chart.AccountCount() || chart.IndexOf(credit) >= chart.AccountCount()) return 0;
    std::vector<mbkorrec> b;
    if (files.ReadB(b) != ReadState::Ok) return 0;
    double sum = 0;
    for (const mbkorrec& r : b) {
        // The break relies on file B being in month order: the first record past `last` ends the
        // scan.
        if (r.month > last) break;
        if (r.month >= first && CodeMatches(r.debit, debit) && CodeMatches(r.credit, credit)) sum += r.sum;
    }
    return sum;
}

Result SetExpansion(const LedgerFile& files, const AccountCode& account, int month, double amount, Lang lang) {
    Tdbf c;
    if (!files.OpenOrCreate(c, 'C')) return Result::Fail(OpenErrorText(lang, files.Name('C')));
    // Under the writer lock, so that two workstations cannot both append
    // a record for the same code and month.
    if (!LedgerFile::Lock(c, files.Name('C'),
                          Pick(lang, "помилка блокування бази Головної книги (C)!\rПродовжити спроби?",
                               "ошибка блокировки базы Главной книги (C)!\rПродолжить попытки?"),
                          nullptr))
        return Result::Fail(c.ProblemText(lang));
    bool ok = true, found = false;
    // The first live record with this code and month is rewritten in place; deleted records are
    // passed over.
    while (!found && c.ReadNext()) {
        if (c.IsDeleted()) continue;
        mbexprec r = mbexprec::Decode(c.DataPointer());
        if (r.month == month && r.code == account) {
            r.sum = amount;
            ok = c.Go(c.RecordNumber()) && c.WriteData(r.Encode().data());
            found = true;
        }
    }
    // No live record matched, so one is appended.
    if (!found) ok = c.AppendData(mbexprec{account, month, amount}.Encode().data());
    // The header lock is let go even when the write failed, and `ok` keeps that earlier failure.
    ok = c.UnlockHeader() && ok;
    // The month's figures no longer show what file C says: stale from it on.
    ok = ok && files.DropStamps(month - 1, nullptr);
    return ok ? Result::Ok() : Result::Fail(OpenErrorText(lang, files.Name('C')));
}

} // namespace srw

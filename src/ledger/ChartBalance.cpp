/*
 * Stores openings by account type and checks the chart's opening balance. BalanceOf sums the
 * debits and credits of rows that are neither summaries nor off-balance. CheckBalance shows
 * BalanceMessage when the two totals disagree.
 */
#include "ledger/ChartBalance.h"

#include <cmath>

#include "ledger/Chart.h"
#include "storage/common/NumberText.h"

namespace srw {

namespace {
constexpr double kKopeck = 0.01;
// Far below any amount the books hold, far above the error of adding up
// 2 000 amounts of a few billions.
constexpr double kSumError = 1e-7;
} // namespace

void ApplyOpening(ChartRecord& record, double credit, double debit) {
    switch (record.Type()) {
    case 'A':
        // Debit 30 and credit 100 store debit -70; the difference is kept even when it is
        // negative.
        record.SetDebet(debit - credit);
        record.SetCredit(0);
        break;
    case 'P':
        record.SetDebet(0);
        record.SetCredit(credit - debit);
        break;
    case 'S':
        // Equal sides store 0 on both.
        if (debit >= credit) {
            record.SetDebet(debit - credit);
            record.SetCredit(0);
        } else {
            record.SetDebet(0);
            record.SetCredit(credit - debit);
        }
        break;
    default:
        record.SetDebet(debit);
        record.SetCredit(credit);
        break;
    }
}

BalanceTotals BalanceOf(const Chart& chart) {
    BalanceTotals t;
    for (const auto& r : chart.Records()) {
        // Summary rows carry the totals of their sub-accounts, so counting them would count those
        // amounts twice.
        if (r.IsSummary() || r.IsOffBalance()) continue;
        t.debit += r.Debet();
        t.credit += r.Credit();
    }
    // The limit is 0.01 - 1e-7. So the difference 0.00999999999999979 from 10.01 - 10 does not
    // agree, while a difference of 0.005 does.
    t.agrees = std::fabs(t.debit - t.credit) < kKopeck - kSumError;
    return t;
}

std::string BalanceMessage(const BalanceTotals& totals, Lang lang, const NumberFormat& fmt) {
    return std::string(Pick(lang, "Не йде баланс по Плану Рахунків!\rактив : ",
                            "Не идет баланс по плану счетов!\rактив : ")) +
           AmountText(totals.debit, fmt) + "\r" + std::string(Pick(lang, "пасив: ", "пассив: ")) +
           AmountText(totals.credit, fmt);
}

bool CheckBalance(const Chart& chart, UserPrompt& prompt, Lang lang, const NumberFormat& fmt) {
    const BalanceTotals t = BalanceOf(chart);
    if (!t.agrees) prompt.Message(MessageKind::Error, BalanceMessage(t, lang, fmt));
    return t.agrees;
}

} // namespace srw

// A generated company of a few hundred accounts and thousands of
// transactions over a year: the ledger balances in every month, and the
// analytic rests of every analytic account add up to its synthetic rests.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "balances/MbCalcAnalytic.h"
#include "balances/MbCalcQueries.h"
#include "balances/TOborot.h"
#include "test_mb_kit.h"

namespace srw {
namespace {

using namespace mbtest;

constexpr std::uint8_t kLetter = 'K';
constexpr int kObjects = 15;

struct Generated {
    std::vector<ChartRecord> rows;
    std::vector<AccountCode> balanceLeaves, offLeaves, analytic;
};

Generated Generate(std::mt19937& rng) {
    Generated g;
    const char types[] = {'A', 'P', 'S', 'R'};
    std::uniform_real_distribution<double> amount(1, 5000);
    double openTotal = 0;
    for (int a = 10; a < 90; ++a) {
        const std::string sh = std::to_string(a);
        const bool off = a % 17 == 0;
        const char type = off ? 'F' : types[a % 4];
        const int subs = a % 3 == 0 ? 0 : 2 + a % 5;
        if (subs == 0) {
            ChartRecord r = Row(sh.c_str(), "", type);
            if (!off && a != 12) {
                const double v = std::round(amount(rng) * 100) / 100;
                (a % 2 ? r.SetDebet(v) : r.SetCredit(v));
                openTotal += a % 2 ? v : -v;
            }
            g.rows.push_back(r);
            (off ? g.offLeaves : g.balanceLeaves).push_back(r.Code());
            continue;
        }
        g.rows.push_back(Row(sh.c_str(), "", type, 1));
        for (int s = 1; s <= subs; ++s) {
            const std::string sub = std::to_string(s);
            g.rows.push_back(Row(sh.c_str(), sub.c_str(), type));
            (off ? g.offLeaves : g.balanceLeaves).push_back(g.rows.back().Code());
            // Sub-accounts open the year at zero, so their analytic rests
            // (no month-0 records) start where the synthetic ones do.
            if (!off && s == 1 && a % 2 == 0) {
                g.rows.back().SetDirectory(static_cast<char>(kLetter));
                g.rows.back().SetFlags(ChartRecord::kRecalcWithLedger);
                g.analytic.push_back(g.rows.back().Code());
            }
        }
    }
    // Account 12 (no sub-accounts) takes the difference: the opening balance balances.
    for (ChartRecord& r : g.rows)
        if (r.Code() == Code("12")) (openTotal > 0 ? r.SetCredit(openTotal) : r.SetDebet(-openTotal));
    return g;
}

TEST(MbCalcProperty, AGeneratedYearBalancesInEveryMonth) {
    std::mt19937 rng(20240101);
    Company co;
    Generated g = Generate(rng);
    co.chart.Assign(g.rows);
    ASSERT_GT(co.chart.AccountCount(), 250);
    std::uniform_int_distribution<std::size_t> pickBal(0, g.balanceLeaves.size() - 1);
    std::uniform_int_distribution<std::size_t> pickOff(0, g.offLeaves.size() - 1);
    std::uniform_real_distribution<double> amount(-200, 3000);
    ASSERT_GE(g.analytic.size(), 10u);
    std::uniform_int_distribution<std::size_t> pickAn(0, g.analytic.size() - 1);
    std::uniform_int_distribution<int> pickObject(1, kObjects);
    for (int m = 1; m <= 12; ++m) {
        std::vector<tranz> list;
        for (int i = 0; i < 400; ++i) {
            const bool off = i % 20 == 0;
            const AccountCode dt = off ? g.offLeaves[pickOff(rng)] : g.balanceLeaves[pickBal(rng)];
            const AccountCode ct = off ? g.offLeaves[pickOff(rng)] : g.balanceLeaves[pickBal(rng)];
            list.push_back(Tr(dt, ct, std::round(amount(rng) * 100) / 100, 1 + i % 28));
            // One in three also moves an analytic account, with an object
            // (now and then of another directory: its amounts go to object 0).
            if (i % 3 == 0) {
                tranz t = Tr(g.analytic[pickAn(rng)], g.balanceLeaves[pickBal(rng)],
                             std::round(amount(rng) * 100) / 100, 1 + i % 28);
                if (i % 2) {
                    const AccountCode dt2 = t.Debit();
                    t.SetDebit(t.Credit());
                    t.SetCredit(dt2);
                }
                const std::uint8_t letter = i % 10 == 0 ? 'X' : kLetter;
                t.SetDebitLetter(letter);
                t.SetCreditLetter(letter);
                t.SetDebitObject(static_cast<std::uint16_t>(pickObject(rng)));
                t.SetCreditObject(static_cast<std::uint16_t>(pickObject(rng)));
                list.push_back(t);
            }
        }
        co.Post(m, list);
    }
    AnEnv an;
    an.journal = co.env.journal;
    an.chart = &co.chart;
    an.keyRule = RestKeyRule::ThreeThree;
    MbCalcAnalytic step(an);
    co.env.analytic = &step;
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.RecalcMonths(1, 12));
    EXPECT_EQ(calc.FirstMonthToCalc(), 13);

    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        TOborot ob(co.chart, co.Files());
        ob.LoadRests(m - 1);
        ob.LoadMonth(m);
        double turnD = 0, turnC = 0, rest = 0, open = 0;
        for (int i = 0; i < ob.Count(); ++i) {
            const obitem it = ob.GetItem(i);
            if (it.IsSummary()) {
                // The summary row carries its sub-accounts' turnovers.
                double d = 0, c = 0;
                for (int j = i + 1; j < ob.Count() && ob.GetItem(j).code.account() == it.code.account(); ++j) {
                    d += ob.GetItem(j).turnDebit;
                    c += ob.GetItem(j).turnCredit;
                }
                EXPECT_NEAR(it.turnDebit, d, 1e-6);
                EXPECT_NEAR(it.turnCredit, c, 1e-6);
                continue;
            }
            turnD += it.turnDebit;
            turnC += it.turnCredit;
            if (it.type != 'F') {
                rest += it.closeDebit - it.closeCredit;
                open += it.openDebit - it.openCredit;
            }
        }
        EXPECT_NEAR(turnD, turnC, 1e-4);
        EXPECT_NEAR(rest, 0, 1e-4);
        EXPECT_NEAR(open, 0, 1e-4);
    }

    // Every month, every analytic account: its object rests add up to its
    // closing rest in file A, and that rest is what its turnovers since
    // January make (no transaction lost or counted twice on either side).
    std::map<AccountCode, double> moved;
    for (int m = 1; m <= 12; ++m) {
        for (const AccountCode& account : g.analytic) {
            SCOPED_TRACE(FormatCode(account) + " month " + std::to_string(m));
            const ShRests sh = GetShRests(co.Files(), co.chart, m, account);
            moved[account] += sh.turnDebit - sh.turnCredit;
            double sum = 0, debit = 0, credit = 0;
            for (int object = 0; object <= kObjects; ++object) {
                const double r = GetAnRest(an, m, kLetter, account, static_cast<std::uint16_t>(object)).sum;
                sum += r;
                (r > 0 ? debit : credit) += std::fabs(r);
            }
            EXPECT_NEAR(sum, sh.closeDebit - sh.closeCredit, 0.02);
            EXPECT_NEAR(sum, moved[account], 0.02);
            if (co.chart.FindAccount(account)->Type() == 'R') {
                // Expanded balance: both sides as the objects have them.
                EXPECT_NEAR(sh.closeDebit, debit, 0.02);
                EXPECT_NEAR(sh.closeCredit, credit, 0.02);
            }
        }
    }
}

} // namespace
} // namespace srw

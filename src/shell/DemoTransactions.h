#pragma once
// A year of plausible business of the demo company, as transactions.
//
// DemoJournal plays the company's months one after another: purchases of
// goods and materials, sales with their cost and VAT, customers' payments,
// payments to suppliers, rent and services, cash, salaries with the income
// tax, the military levy and the social contribution, their payment the
// next month, depreciation, the revaluation of the currency account, the
// confirmation of the tax credit, the quarterly income tax and, on the last
// working day of every month, the closing of income and costs into the result
// (account 791), whose December balance goes to retained earnings (441).
//
// The whole year follows from the seed: the same seed, year and target
// give the same transactions. Every transaction moves one amount from a
// credit to a debit, so the journal of each month balances by construction;
// beyond that the generator keeps the books sound: no goods leave the
// warehouse that are not there, cash and bank never go below zero (a
// short-term loan covers a gap), and nobody is paid more than is owed.
//
// The target is a number of transactions for the year. The month's fixed
// business (salaries, taxes, closing) is always there; the rest of each
// month's share is filled with trading, so a month may end a few
// transactions above its share, and a tiny target gives only the fixed
// business.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/DemoDirectories.h"

namespace srw {

struct DemoPosting {
    int day = 1;
    std::string debit, credit;         // account texts, "311/1"
    char debitLetter = ' ', creditLetter = ' ';
    std::uint16_t debitObject = 0, creditObject = 0;
    double sum = 0;
    double quantity = 0;
    std::string doc;                   // at most six characters
    char task = 'D';                   // producer: 'D' demo trading, '2' salaries
    std::uint32_t operation = 0;       // postings of one business event share it, from 1
};

class DemoJournal {
public:
    // Default size of a year: a few hundred transactions a month.
    static constexpr long kDefaultTarget = 3000;

    DemoJournal(int year, long target, std::uint64_t seed = 20240101);

    // The transactions of a month, in order of days. Months must be asked
    // for in order, January first: each starts from the balances the
    // previous one left.
    std::vector<DemoPosting> Month(int month);

    // Balance (debit minus credit) of an account text after the months
    // played so far, the opening balances of the chart included.
    double Balance(const std::string& account) const;
    // The quantity of a good in the warehouse.
    double GoodsStock(int good) const;

private:
    class Random {
    public:
        explicit Random(std::uint64_t seed) : state_(seed) {}
        std::uint64_t Next();
        int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
        int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
        double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

    private:
        std::uint64_t state_;
    };

    void Post(int day, const std::string& debit, char dl, int dobj, const std::string& credit, char cl, int cobj,
              double sum, double qty = 0, const std::string& doc = "", char task = 'D');
    void StartEvent() { ++operation_; }
    double Key(const std::string& account, char letter, int object) const;

    // Business events; each returns false when it could not happen now.
    bool Sale(int day);
    bool Purchase(int day);
    bool CustomerPays(int day);
    bool PaySupplier(int day);
    bool RetailSale(int day);
    bool MaterialsPurchase(int day);
    bool MaterialsUse(int day);
    bool CashToBank(int day);
    void EnsureBank(int day, double needed);
    void EnsureCash(int day, double needed);
    // Pays back the short-term loan from what the bank account has spare.
    void RepayLoan(int day);

    // One event of the day's trading, chosen at random.
    void Trade(int day);
    void MonthStart(int day);
    void MonthMiddle(int day);
    void MonthEnd(int day);

    int year_;
    int month_ = 0;
    long target_;
    Random rnd_;
    std::vector<DemoPosting> out_;
    std::uint32_t operation_ = 0;
    int docCounter_ = 0;
    std::vector<DemoRate> rates_;

    // Balances: account text, then (letter, object) for analytic ones.
    std::map<std::string, double> balance_;
    std::map<std::string, double> analytic_;  // "361|O|3" -> balance
    std::vector<double> stockQty_, stockValue_;
    std::vector<double> materialQty_, materialValue_;
    std::vector<double> salaryDue_;          // net salary owed per employee
    double quarterProfit_ = 0;
    double vatDue_ = -1;        // VAT of the previous month, paid this month; -1: from the chart
    double profitTaxDue_ = 0;   // income tax of the last quarter
    std::vector<int> workingDays_;
};

} // namespace srw

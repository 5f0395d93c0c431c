// The calendar of the demo company's month: the fixed business at the start,
// in the middle and at the end, and the trading in between (DemoJournal).

#include <algorithm>
#include <cmath>

#include "shell/DemoTransactions.h"
#include "storage/common/Date.h"

namespace srw {

namespace {

// Rounds to whole cents, e.g. 2.666 becomes 2.67.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// VAT is charged on net amounts; income tax and the levy are withheld from gross salary, while the
// social contribution is charged on top of it.
constexpr double kVat = 0.20;
constexpr double kIncomeTax = 0.18;     // ПДФО
constexpr double kMilitaryLevy = 0.015; // військовий збір
constexpr double kSocial = 0.22;        // ЄСВ
constexpr double kProfitTax = 0.18;
constexpr double kUsdHeld = 1000.0;     // the dollars on the currency account, kept all year

// Closed into 791 at each month's end and summed for the month's profit; their credit balances
// come out of Balance as negative numbers.
const char* const kIncomeAccounts[] = {"702", "714", "719"};
// Includes 981, so the quarter's profit tax, posted just before the closing, is closed with the
// rest.
const char* const kCostAccounts[] = {"902", "91", "92", "93", "945", "949", "981"};

constexpr int kLandlord = 17, kUtilities = 18, kTelecom = 19;
constexpr int kSupplyManager = 4, kDriver = 11;

} // namespace

// Builds one month's postings: the working days share the trading, MonthStart runs on the second
// working day, MonthMiddle on the fourteenth and MonthEnd after the last. Amounts due and balances
// carry over from the previous call.
std::vector<DemoPosting> DemoJournal::Month(int month) {
    out_.clear();
    month_ = month;
    operation_ = 0;  // operations are numbered within their month
    workingDays_.clear();
    for (int d = 1; d <= Date::DaysInMonth(year_, month); ++d) {
        const bool newYear = month == 1 && d == 1;
        if (Date(year_, month, d).DayOfWeek() <= 5 && !newYear) workingDays_.push_back(d);
    }
    const auto n = workingDays_.size();
    // The remainder of the yearly target goes to the first months: with a target of 1000, months 1
    // to 4 get 84 and the others 83.
    const long share = target_ / 12 + (month <= target_ % 12 ? 1 : 0);
    // What the month's end will add: four postings per employee and about a dozen more.
    const long endReserve = static_cast<long>(DemoEmployees().size()) * 4 + 12;
    const long trading = std::max(0L, share - endReserve);

    for (std::size_t k = 0; k < n; ++k) {
        const int day = workingDays_[k];
        if (k == 1) MonthStart(day);
        // The fourteenth working day, or the second to last in a shorter month: with 14 working
        // days it is index 12.
        if (k == std::min<std::size_t>(n - 2, 13)) MonthMiddle(day);
        // A running total: with trading 600 over 20 days, the first day fills up to 30 postings
        // and the tenth up to 300. Postings of MonthStart and MonthMiddle count toward it, since
        // out_ holds them too.
        const auto quota = static_cast<std::size_t>(trading * static_cast<long>(k + 1) / static_cast<long>(n));
        // An event that cannot happen now (nothing in stock, nobody owes)
        // adds nothing; the guard ends a day that keeps finding none.
        for (int attempts = 0; out_.size() < quota && attempts < 1000000; ++attempts) Trade(day);
        if (k + 1 == n) MonthEnd(day);
    }
    return std::move(out_);
}

void DemoJournal::Trade(int day) {
    // Of each hundred values of r: 34 sales, 16 customer payments, 12 purchases, 12 supplier
    // payments, 10 retail sales, 5 materials bought, 6 used and 5 cash deposits.
    const int r = rnd_.Below(100);
    if (r < 34) {
        if (!Sale(day)) Purchase(day);  // an empty warehouse is restocked
    } else if (r < 50) {
        CustomerPays(day);
    } else if (r < 62) {
        Purchase(day);
    } else if (r < 74) {
        PaySupplier(day);
    } else if (r < 84) {
        RetailSale(day);
    } else if (r < 89) {
        MaterialsPurchase(day);
    } else if (r < 95) {
        MaterialsUse(day);
    } else {
        CashToBank(day);
    }
}

// Pays what the last MonthEnd left due, then rent and cash advances. EnsureBank runs before each
// StartEvent, so a loan it takes is its own event ahead of the payment.
void DemoJournal::MonthStart(int day) {
    const auto& staff = DemoEmployees();
    double payroll = 0;
    for (std::size_t e = 1; e <= staff.size(); ++e) payroll += salaryDue_[e];
    if (payroll > 0) {
        EnsureBank(day, payroll);
        StartEvent();
        const std::string doc = std::to_string(++docCounter_);
        for (std::size_t e = 1; e <= staff.size(); ++e) {
            Post(day, "661", 'S', static_cast<int>(e), "311/1", ' ', 0, salaryDue_[e], 0, doc, '2');
            salaryDue_[e] = 0;
        }
    }
    for (const char* tax : {"641/1", "641/4", "651"}) {
        // A liability is a credit balance, negative in Balance.
        const double due = -Balance(tax);
        if (due < 0.01) continue;
        EnsureBank(day, due);
        StartEvent();
        Post(day, tax, ' ', 0, "311/1", ' ', 0, due, 0, std::to_string(++docCounter_), '2');
    }

    StartEvent();
    const double rent = 38000;
    Post(day, "93", ' ', 0, "685", 'O', kLandlord, rent);
    Post(day, "644", ' ', 0, "685", 'O', kLandlord, rent * kVat);
    EnsureBank(day, rent * (1 + kVat));
    StartEvent();
    Post(day, "685", 'O', kLandlord, "311/1", ' ', 0, rent * (1 + kVat), 0, std::to_string(++docCounter_));

    // 3000 to 6000 for the driver and 2000 to 5000 for the supply manager; MonthMiddle settles
    // them.
    const double a1 = Round2(rnd_.Between(30, 60) * 100.0), a2 = Round2(rnd_.Between(20, 50) * 100.0);
    EnsureCash(day, a1 + a2);
    StartEvent();
    Post(day, "372", 'S', kDriver, "301", ' ', 0, a1);
    Post(day, "372", 'S', kSupplyManager, "301", ' ', 0, a2);
}

void DemoJournal::MonthMiddle(int day) {
    // A negative value means no month end has set it yet, so the opening credit of 641/2 is taken.
    if (vatDue_ < 0) vatDue_ = -Balance("641/2");  // January: the VAT of December, from the chart
    if (vatDue_ > 0.01) {
        EnsureBank(day, vatDue_);
        StartEvent();
        Post(day, "641/2", ' ', 0, "311/1", ' ', 0, vatDue_, 0, std::to_string(++docCounter_));
    }
    vatDue_ = 0;
    if (profitTaxDue_ > 0.01) {
        EnsureBank(day, profitTaxDue_);
        StartEvent();
        Post(day, "641/3", ' ', 0, "311/1", ' ', 0, profitTaxDue_, 0, std::to_string(++docCounter_));
        profitTaxDue_ = 0;
    }

    for (int org : {kUtilities, kTelecom}) {
        const double net = org == kUtilities ? Round2(4000 + rnd_.Below(5000)) : 1500.0;
        StartEvent();
        Post(day, "92", ' ', 0, "685", 'O', org, net);
        Post(day, "644", ' ', 0, "685", 'O', org, net * kVat);
        // The organisation's whole credit on 685, so anything left unpaid earlier is paid too.
        const double gross = -Key("685", 'O', org);
        EnsureBank(day, gross);
        StartEvent();
        Post(day, "685", 'O', org, "311/1", ' ', 0, gross, 0, std::to_string(++docCounter_));
    }

    for (int e : {kDriver, kSupplyManager}) {
        const double advance = Key("372", 'S', e);
        if (advance < 0.01) continue;
        // 60 to 95 percent is spent; the rest goes back to cash, so the employee's 372 balance
        // returns to zero.
        const double spent = Round2(advance * (0.6 + 0.35 * rnd_.Unit()));
        StartEvent();
        Post(day, e == kDriver ? "93" : "92", ' ', 0, "372", 'S', e, spent);
        Post(day, "301", ' ', 0, "372", 'S', e, Round2(advance - spent));
    }

    const double charges = 350 + rnd_.Below(300);
    EnsureBank(day, charges);
    StartEvent();
    Post(day, "92", ' ', 0, "311/1", ' ', 0, charges);

    RepayLoan(day);
}

void DemoJournal::MonthEnd(int day) {
    const auto& staff = DemoEmployees();
    for (std::size_t i = 0; i < staff.size(); ++i) {
        const int e = static_cast<int>(i) + 1;
        const std::string costs = staff[i].department == "збут" ? "93" : "92";
        const double gross = staff[i].salary;
        // For a salary of 20000: 3600 income tax, 300 levy, 4400 social contribution, and 16100
        // due to the employee.
        const double pdfo = Round2(gross * kIncomeTax), levy = Round2(gross * kMilitaryLevy),
                     social = Round2(gross * kSocial);
        StartEvent();
        Post(day, costs, ' ', 0, "661", 'S', e, gross, 0, "", '2');
        Post(day, "661", 'S', e, "641/1", ' ', 0, pdfo, 0, "", '2');
        Post(day, "661", 'S', e, "641/4", ' ', 0, levy, 0, "", '2');
        Post(day, costs, ' ', 0, "651", ' ', 0, social, 0, "", '2');
        salaryDue_[static_cast<std::size_t>(e)] += gross - pdfo - levy;
    }

    StartEvent();
    Post(day, "92", ' ', 0, "131", ' ', 0, 4200);
    Post(day, "93", ' ', 0, "131", ' ', 0, 9800);
    Post(day, "92", ' ', 0, "133", ' ', 0, 750);
    if (Balance("39") >= 499.99) Post(day, "92", ' ', 0, "39", ' ', 0, 500);

    // 1000 dollars at a rate of 41.2 are 41200; against a book value of 41000, 200 goes to income
    // 714, while a fall goes to 945.
    const double usd = Round2(kUsdHeld * DemoRateOn(rates_, "USD", year_, month_, day));
    const double diff = Round2(usd - Balance("312/1"));
    StartEvent();
    if (diff > 0) Post(day, "312/1", ' ', 0, "714", ' ', 0, diff);
    else if (diff < 0) Post(day, "945", ' ', 0, "312/1", ' ', 0, -diff);

    // Input VAT is set off against output VAT; what remains on 641/2 is paid in the next
    // MonthMiddle.
    if (Balance("644") > 0.01) {
        StartEvent();
        Post(day, "641/2", ' ', 0, "644", ' ', 0, Balance("644"));
    }
    vatDue_ = std::max(0.0, -Balance("641/2"));

    double profit = 0;
    // Income is negative and costs positive: income −100000 and costs 80000 give a profit of
    // 20000.
    for (const char* a : kIncomeAccounts) profit -= Balance(a);
    for (const char* a : kCostAccounts) profit -= Balance(a);
    quarterProfit_ += profit;
    // Profit is taken before the tax is posted, so the tax is not part of its own base.
    if (month_ % 3 == 0) {
        const double tax = Round2(std::max(0.0, quarterProfit_) * kProfitTax);
        if (tax > 0) {
            StartEvent();
            Post(day, "981", ' ', 0, "641/3", ' ', 0, tax);
            profitTaxDue_ = tax;
        }
        // A loss is carried into the next quarter; a profit is used up.
        quarterProfit_ = std::min(0.0, quarterProfit_);
    }

    // Income and costs into the result of the month.
    StartEvent();
    // Each account is emptied into 791, so next month's profit counts only that month.
    for (const char* a : kIncomeAccounts) {
        const double b = Round2(-Balance(a));
        if (b > 0) Post(day, a, ' ', 0, "791", ' ', 0, b);
        else if (b < 0) Post(day, "791", ' ', 0, a, ' ', 0, -b);
    }
    for (const char* a : kCostAccounts) {
        const double b = Round2(Balance(a));
        if (b > 0) Post(day, "791", ' ', 0, a, ' ', 0, b);
        else if (b < 0) Post(day, a, ' ', 0, "791", ' ', 0, -b);
    }
    // 791 builds up over the year; in December its credit, a profit, goes to 441.
    if (month_ == 12) {
        const double result = Round2(Balance("791"));
        StartEvent();
        if (result < 0) Post(day, "791", ' ', 0, "441", ' ', 0, -result);
        else if (result > 0) Post(day, "441", ' ', 0, "791", ' ', 0, result);
    }
}

} // namespace srw

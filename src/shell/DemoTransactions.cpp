/*
 * Generates the demo company's journal one business event at a time, keeping the running state
 * that decides which events can happen. Every posting passes through Post, which rounds it,
 * appends it to out_ and updates balance_ (by account, debit positive and credit negative) and
 * analytic_ (by account, letter and object). Quantities and values of goods and materials are kept
 * beside them, so each sale or use is costed at the average price. The event methods return false
 * without posting when nothing can happen. Payments call EnsureBank or EnsureCash first, and
 * RepayLoan returns spare money. All randomness comes from one splitmix64 sequence seeded from the
 * seed and the year.
 */
#include "shell/DemoTransactions.h"

#include <algorithm>
#include <cmath>

#include "shell/DemoChart.h"

namespace srw {

namespace {

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

constexpr double kVat = 0.20;

// Which supplier keeps which goods groups (1-based organisation numbers).
int SupplierOfGroup(const std::string& group) {
    // Goods groups map to organisations 9 to 15; any group not listed goes to 15.
    if (group == "електроінструмент" || group == "ручний інструмент") return 9;
    if (group == "фарби") return 10;
    if (group == "сухі суміші") return 11;
    if (group == "електрика") return 12;
    if (group == "кріплення") return 13;
    if (group == "сантехніка") return 14;
    return 15;  // деревина
}

// A quantity a customer takes of a good of this unit.
int SaleQuantity(int unit, std::uint64_t r) {
    // The minimum comes when r is 0, which Purchase uses as the smallest sale: for kilograms 200,
    // at most 1499.
    switch (unit) {
    case 2: return 200 + static_cast<int>(r % 1300);  // kg
    case 3: return 20 + static_cast<int>(r % 130);     // l
    case 4: return 100 + static_cast<int>(r % 600);    // m
    case 5: return 20 + static_cast<int>(r % 80);      // packs
    case 6: return 40 + static_cast<int>(r % 160);     // sacks
    default: return 10 + static_cast<int>(r % 70);     // pieces
    }
}

std::string ObjectKey(const std::string& account, char letter, int object) {
    // Keys look like "361|O|5"; the same account with another letter is a separate key.
    return account + "|" + letter + "|" + std::to_string(object);
}

} // namespace

std::uint64_t DemoJournal::Random::Next() {
    // splitmix64: the same numbers on every platform and library.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

DemoJournal::DemoJournal(int year, long target, std::uint64_t seed)
    : year_(year), target_(std::max(0L, target)), rnd_(seed ^ (static_cast<std::uint64_t>(year) << 32)),
      rates_(DemoRates(year)) {
    // Opening balances from the chart, debit minus credit, for accounts neither synthetic nor of
    // type 'F'; others start at zero when first posted.
    for (const auto& a : DemoAccounts()) {
        if (a.synthetic || a.type == 'F') continue;
        balance_[a.code] = a.debit - a.credit;
    }
    // One slot more than objects, so index n is object n and slot 0 stays unused.
    stockQty_.assign(DemoGoods().size() + 1, 0.0);
    stockValue_.assign(DemoGoods().size() + 1, 0.0);
    materialQty_.assign(DemoMaterials().size() + 1, 0.0);
    materialValue_.assign(DemoMaterials().size() + 1, 0.0);
    salaryDue_.assign(DemoEmployees().size() + 1, 0.0);
}

// A missing account reads as 0 and is not added to the map.
double DemoJournal::Balance(const std::string& account) const {
    auto it = balance_.find(account);
    return it == balance_.end() ? 0.0 : it->second;
}

double DemoJournal::GoodsStock(int good) const {
    return good > 0 && static_cast<std::size_t>(good) < stockQty_.size() ? stockQty_[static_cast<std::size_t>(good)] : 0.0;
}

double DemoJournal::Key(const std::string& account, char letter, int object) const {
    auto it = analytic_.find(ObjectKey(account, letter, object));
    return it == analytic_.end() ? 0.0 : it->second;
}

void DemoJournal::Post(int day, const std::string& debit, char dl, int dobj, const std::string& credit, char cl,
                       int cobj, double sum, double qty, const std::string& doc, char task) {
    // A posting is dropped only when both sum and quantity are not positive, so a movement with
    // quantity but zero value is still recorded.
    sum = Round2(sum);
    if (sum <= 0 && qty <= 0) return;
    DemoPosting p;
    p.day = day;
    p.debit = debit;
    p.credit = credit;
    p.debitLetter = dl;
    p.creditLetter = cl;
    p.debitObject = static_cast<std::uint16_t>(dobj);
    p.creditObject = static_cast<std::uint16_t>(cobj);
    p.sum = sum;
    p.quantity = qty;
    p.doc = doc;
    p.task = task;
    p.operation = operation_;
    out_.push_back(std::move(p));
    balance_[debit] += sum;
    balance_[credit] -= sum;
    if (dl != ' ') analytic_[ObjectKey(debit, dl, dobj)] += sum;
    if (cl != ' ') analytic_[ObjectKey(credit, cl, cobj)] -= sum;
}

void DemoJournal::EnsureBank(int day, double needed) {
    const double have = Balance("311/1");
    // Keeps 20000 above the need; when short it borrows on 601 in steps of 50000 to leave at least
    // 100000 above it. With 10000 in the bank and 30000 needed, ceil(120000 / 50000) gives a loan
    // of 150000.
    if (have >= needed + 20000) return;
    const double loan = std::ceil((needed + 100000 - have) / 50000.0) * 50000.0;
    StartEvent();
    Post(day, "311/1", ' ', 0, "601", ' ', 0, loan, 0, std::to_string(++docCounter_));
}

void DemoJournal::EnsureCash(int day, double needed) {
    const double have = Balance("301");
    if (have >= needed) return;
    // Withdraws the shortfall plus 5000, rounded up to 1000: with 1200 in hand and 8000 needed,
    // 12000. The bank is topped up first.
    const double take = std::ceil((needed - have + 5000) / 1000.0) * 1000.0;
    EnsureBank(day, take);
    StartEvent();
    Post(day, "301", ' ', 0, "311/1", ' ', 0, take);
}

bool DemoJournal::Sale(int day) {
    const auto& orgs = DemoOrganisations();
    const auto& goods = DemoGoods();
    std::vector<int> customers;
    for (std::size_t i = 0; i < orgs.size(); ++i)
        if (orgs[i].role == DemoRole::Customer) customers.push_back(static_cast<int>(i) + 1);
    const int customer = customers[static_cast<std::size_t>(rnd_.Below(static_cast<int>(customers.size())))];
    const int lines = rnd_.Between(1, 4);
    struct Line { int good; double qty, cost, net; };
    std::vector<Line> sold;
    // Up to four tries per wanted line to find distinct goods in stock, so fewer lines may be
    // sold, and none when the warehouse is empty.
    for (int attempt = 0; attempt < lines * 4 && static_cast<int>(sold.size()) < lines; ++attempt) {
        const int g = rnd_.Between(1, static_cast<int>(goods.size()));
        const auto gi = static_cast<std::size_t>(g);
        if (stockQty_[gi] < 1 || std::any_of(sold.begin(), sold.end(), [&](const Line& l) { return l.good == g; })) continue;
        double qty = std::min<double>(stockQty_[gi], SaleQuantity(goods[gi - 1].unit, rnd_.Next()));
        // Average cost, or the whole value when the last units go, so no remainder is left: of 100
        // units worth 2500, 40 cost 1000.
        const double cost = qty >= stockQty_[gi] ? stockValue_[gi] : Round2(stockValue_[gi] / stockQty_[gi] * qty);
        sold.push_back({g, qty, cost, Round2(qty * goods[gi - 1].salePrice)});
    }
    if (sold.empty()) return false;
    StartEvent();
    const std::string doc = std::to_string(++docCounter_);
    double net = 0;
    for (const auto& l : sold) net += l.net;
    const double vat = Round2(net * kVat);
    Post(day, "361", 'O', customer, "702", ' ', 0, net + vat, 0, doc);
    // 702 is credited with the gross and debited with the VAT, so it keeps the net revenue.
    Post(day, "702", ' ', 0, "641/2", ' ', 0, vat, 0, doc);
    for (const auto& l : sold) {
        const auto gi = static_cast<std::size_t>(l.good);
        Post(day, "902", ' ', 0, "281", 'T', l.good, l.cost, l.qty, doc);
        stockQty_[gi] -= l.qty;
        stockValue_[gi] = stockQty_[gi] <= 0 ? 0.0 : Round2(stockValue_[gi] - l.cost);
    }
    return true;
}

bool DemoJournal::RetailSale(int day) {
    const auto& goods = DemoGoods();
    const int g = rnd_.Between(1, static_cast<int>(goods.size()));
    const auto gi = static_cast<std::size_t>(g);
    if (stockQty_[gi] < 1) return false;
    // One to six units for cash, costed like a sale.
    const double qty = std::min<double>(stockQty_[gi], rnd_.Between(1, 6));
    const double cost = qty >= stockQty_[gi] ? stockValue_[gi] : Round2(stockValue_[gi] / stockQty_[gi] * qty);
    const double net = Round2(qty * goods[gi - 1].salePrice * 1.1);  // retail mark-up over wholesale
    const double vat = Round2(net * kVat);
    StartEvent();
    Post(day, "301", ' ', 0, "702", ' ', 0, net + vat);
    Post(day, "702", ' ', 0, "641/2", ' ', 0, vat);
    Post(day, "902", ' ', 0, "281", 'T', g, cost, qty);
    stockQty_[gi] -= qty;
    stockValue_[gi] = stockQty_[gi] <= 0 ? 0.0 : Round2(stockValue_[gi] - cost);
    return true;
}

bool DemoJournal::Purchase(int day) {
    const auto& goods = DemoGoods();
    // The supplier of the good that is scarcest now, so that the warehouse
    // follows the sales.
    int scarce = 1;
    for (std::size_t i = 1; i <= goods.size(); ++i) {
        // The lowest stock value wins; the random 0 to 4999 is added only to the candidate, not to
        // the current best, so goods of similar value take turns.
        const double value = stockQty_[i] * goods[i - 1].purchasePrice + static_cast<double>(rnd_.Below(5000));
        const double best = stockQty_[static_cast<std::size_t>(scarce)] * goods[static_cast<std::size_t>(scarce) - 1].purchasePrice;
        if (value < best) scarce = static_cast<int>(i);
    }
    {
        const auto& g = goods[static_cast<std::size_t>(scarce) - 1];
        // Enough in stock for a few more sales: nothing to buy yet.
        if (stockQty_[static_cast<std::size_t>(scarce)] >= 2.0 * SaleQuantity(g.unit, 0)) return false;
    }
    const int supplier = SupplierOfGroup(goods[static_cast<std::size_t>(scarce) - 1].group);
    std::vector<int> range;
    // Other goods of the same supplier that are also low join the same delivery.
    for (std::size_t i = 1; i <= goods.size(); ++i)
        if (SupplierOfGroup(goods[i - 1].group) == supplier && static_cast<int>(i) != scarce &&
            stockQty_[i] < 2.0 * SaleQuantity(goods[i - 1].unit, 0))
            range.push_back(static_cast<int>(i));
    StartEvent();
    const std::string doc = std::to_string(rnd_.Between(1000, 99999));
    double total = 0;
    // At most one more than the goods in range, so the loop below can always find enough distinct
    // goods.
    const int lines = std::min<int>(static_cast<int>(range.size()) + 1, rnd_.Between(1, 4));
    std::vector<int> chosen{scarce};
    while (static_cast<int>(chosen.size()) < lines) {
        const int g = range[static_cast<std::size_t>(rnd_.Below(static_cast<int>(range.size())))];
        if (std::find(chosen.begin(), chosen.end(), g) == chosen.end()) chosen.push_back(g);
    }
    for (int g : chosen) {
        const auto gi = static_cast<std::size_t>(g);
        // Two to four times a customer's sale, at 97 to 103 percent of the purchase price.
        const double qty = SaleQuantity(goods[gi - 1].unit, rnd_.Next()) * rnd_.Between(2, 4);
        const double price = Round2(goods[gi - 1].purchasePrice * (0.97 + 0.06 * rnd_.Unit()));
        const double net = Round2(qty * price);
        Post(day, "281", 'T', g, "631", 'O', supplier, net, qty, doc);
        stockQty_[gi] += qty;
        stockValue_[gi] = Round2(stockValue_[gi] + net);
        total += net;
    }
    Post(day, "644", ' ', 0, "631", 'O', supplier, total * kVat, 0, doc);
    if (rnd_.Below(3) == 0) {  // delivered by the carrier
        const double fee = Round2(800 + rnd_.Below(3200));
        Post(day, "93", ' ', 0, "685", 'O', 20, fee, 0, doc);
        Post(day, "644", ' ', 0, "685", 'O', 20, fee * kVat, 0, doc);
    }
    return true;
}

bool DemoJournal::CustomerPays(int day) {
    const auto& orgs = DemoOrganisations();
    std::vector<int> owing;
    for (std::size_t i = 0; i < orgs.size(); ++i) {
        const int o = static_cast<int>(i) + 1;
        if (orgs[i].role == DemoRole::Customer && Key("361", 'O', o) > 0.5) owing.push_back(o);
    }
    if (owing.empty()) return false;
    const int c = owing[static_cast<std::size_t>(rnd_.Below(static_cast<int>(owing.size())))];
    const double due = Key("361", 'O', c);
    // Seven times in ten the whole debt, otherwise 30 to 80 percent; one payment in five goes to
    // 311/2.
    const double paid = rnd_.Below(10) < 7 ? due : Round2(due * (0.3 + 0.5 * rnd_.Unit()));
    StartEvent();
    Post(day, rnd_.Below(5) == 0 ? "311/2" : "311/1", ' ', 0, "361", 'O', c, paid, 0, std::to_string(rnd_.Between(100, 9999)));
    RepayLoan(day);
    return true;
}

void DemoJournal::RepayLoan(int day) {
    // Money paid into the second account goes to the main one first.
    const double second = Balance("311/2");
    // Above 300000 on 311/2, everything over 100000, in whole thousands, moves to 311/1.
    if (second > 300000) {
        StartEvent();
        Post(day, "311/1", ' ', 0, "311/2", ' ', 0, std::floor((second - 100000) / 1000.0) * 1000.0, 0,
             std::to_string(++docCounter_));
    }
    const double loan = -Balance("601");
    // A loan is repaid only when the bank holds at least 300000, from the part above 250000 in
    // steps of 10000: with 337500 and a loan of 200000, 80000 is repaid.
    const double spare = Balance("311/1") - 250000;
    if (loan < 0.01 || spare < 50000) return;
    StartEvent();
    Post(day, "601", ' ', 0, "311/1", ' ', 0, std::min(loan, std::floor(spare / 10000.0) * 10000.0), 0,
         std::to_string(++docCounter_));
}

bool DemoJournal::PaySupplier(int day) {
    std::vector<int> owed;
    // Organisations 9 to 16: the goods suppliers and the materials supplier, 16.
    for (int o = 9; o <= 16; ++o)
        if (Key("631", 'O', o) < -0.5) owed.push_back(o);
    if (owed.empty()) return false;
    const int s = owed[static_cast<std::size_t>(rnd_.Below(static_cast<int>(owed.size())))];
    const double due = -Key("631", 'O', s);
    const double pay = rnd_.Below(10) < 6 ? due : Round2(due * (0.4 + 0.5 * rnd_.Unit()));
    EnsureBank(day, pay);
    StartEvent();
    Post(day, "631", 'O', s, "311/1", ' ', 0, pay, 0, std::to_string(++docCounter_));
    return true;
}

bool DemoJournal::MaterialsPurchase(int day) {
    const auto& mats = DemoMaterials();
    const int m = rnd_.Between(1, static_cast<int>(mats.size()));
    const auto mi = static_cast<std::size_t>(m);
    // Fuel is bought by the 100 to 400 and goes to 203 with no object or quantity; other materials
    // are bought by 5 to 40 onto their own object on 201.
    const double qty = mats[mi - 1].fuel ? rnd_.Between(100, 400) : rnd_.Between(5, 40);
    const double net = Round2(qty * mats[mi - 1].price);
    StartEvent();
    const std::string doc = std::to_string(rnd_.Between(1000, 99999));
    if (mats[mi - 1].fuel) {
        Post(day, "203", ' ', 0, "631", 'O', 16, net, 0, doc);
    } else {
        Post(day, "201", 'M', m, "631", 'O', 16, net, qty, doc);
        materialQty_[mi] += qty;
        materialValue_[mi] = Round2(materialValue_[mi] + net);
    }
    Post(day, "644", ' ', 0, "631", 'O', 16, net * kVat, 0, doc);
    return true;
}

bool DemoJournal::MaterialsUse(int day) {
    const auto& mats = DemoMaterials();
    const int m = rnd_.Between(1, static_cast<int>(mats.size()));
    const auto mi = static_cast<std::size_t>(m);
    // Drawn before the branch, so a fuel draw, always charged to 93, still uses up this number.
    const std::string costs = rnd_.Below(2) ? "92" : "93";
    if (mats[mi - 1].fuel) {
        const double fuel = Balance("203");
        if (fuel < 100) return false;
        StartEvent();
        // 20 to 60 percent of the fuel on hand, once it reaches 100.
        Post(day, "93", ' ', 0, "203", ' ', 0, Round2(fuel * (0.2 + 0.4 * rnd_.Unit())));
        return true;
    }
    if (materialQty_[mi] < 1) return false;
    const double qty = std::min<double>(materialQty_[mi], rnd_.Between(1, 10));
    const double cost = qty >= materialQty_[mi] ? materialValue_[mi] : Round2(materialValue_[mi] / materialQty_[mi] * qty);
    StartEvent();
    Post(day, costs, ' ', 0, "201", 'M', m, cost, qty);
    materialQty_[mi] -= qty;
    materialValue_[mi] = materialQty_[mi] <= 0 ? 0.0 : Round2(materialValue_[mi] - cost);
    return true;
}

bool DemoJournal::CashToBank(int day) {
    const double cash = Balance("301");
    if (cash < 20000) return false;
    StartEvent();
    // From 20000 in cash, everything above 10000 is deposited in hundreds, so between 10000 and
    // 10099.99 stays in the till.
    Post(day, "311/1", ' ', 0, "301", ' ', 0, std::floor((cash - 10000) / 100.0) * 100.0);
    return true;
}

} // namespace srw

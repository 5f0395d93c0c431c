/*
 * Builds the demo chart once, as plain rows in chart order, and hands out the titles of the
 * balance sections. Build appends every account through Row, which fills the code, name, type,
 * opening balances and balance sections. Analytic wraps a Row to add a directory letter and flag
 * bits, and Synthetic wraps one to mark an account whose sub-accounts follow it. DemoAccounts
 * keeps the result in a function-local static, so Build runs only on the first call and every call
 * returns the same vector.
 */
#include "shell/DemoChart.h"

namespace srw {

namespace {

// Bits for DemoAccount::flags. Bit 0 is left clear because it belongs to the chart. kRecalc is the
// flag set that Analytic applies when no flags are passed.
constexpr std::uint8_t kRecalc = 1u << 1;      // rests recalculated with the General Ledger
constexpr std::uint8_t kQuantities = 1u << 3;  // quantities kept
constexpr std::uint8_t kGoods = 1u << 7;       // warehouse account

// Rows made only through Row keep directory ' ' and flags 0 from DemoAccount's defaults. In this
// list, A rows name at most an asset section and P rows at most a liability section, while the S
// and R rows name one section on each side.
DemoAccount Row(std::string code, std::string name, char type, double debit = 0, double credit = 0,
                std::string balA = "", std::string balP = "") {
    DemoAccount a;
    a.code = std::move(code);
    a.name = std::move(name);
    a.type = type;
    a.debit = debit;
    a.credit = credit;
    a.balanceAsset = std::move(balA);
    a.balanceLiability = std::move(balP);
    return a;
}

// The letter matches the code of a directory in DemoDirectoryList ('O', 'S', 'T' or 'M'). The
// inventory accounts add kQuantities to the default, and 281 adds kGoods as well.
DemoAccount Analytic(DemoAccount a, char directory, std::uint8_t flags = kRecalc) {
    a.directory = directory;
    a.flags = flags;
    return a;
}

// A synthetic row carries the sum of the sub-account rows that follow it. For example, 311 holds
// 380 900 = 284 600 + 96 300, and 641 holds 35 120 = 9 800 + 24 500 + 0 + 820.
DemoAccount Synthetic(DemoAccount a) {
    a.synthetic = true;
    return a;
}

// Order matters because WriteChart inserts the rows as they come, and each synthetic row is pushed
// just before its sub-accounts.
std::vector<DemoAccount> Build() {
    std::vector<DemoAccount> v;
    // Off-balance accounts (class 0).
    v.push_back(Row("02", "Активи на відповід. зберіганні", 'F', 35000));
    v.push_back(Row("04", "Непередбачені активи", 'F'));
    v.push_back(Row("07", "Списані активи", 'F', 4200));

    // Class 1: non-current assets.
    v.push_back(Row("104", "Машини та обладнання", 'A', 850000, 0, "1"));
    v.push_back(Row("105", "Транспортні засоби", 'A', 620000, 0, "1"));
    v.push_back(Row("106", "Інструменти, прилади, інвентар", 'A', 95000, 0, "1"));
    v.push_back(Row("112", "Малоцінні необоротні активи", 'A', 18000, 0, "1"));
    v.push_back(Row("127", "Інші нематеріальні активи", 'A', 45000, 0, "1"));
    v.push_back(Row("131", "Знос основних засобів", 'P', 0, 412000, "", "1"));
    v.push_back(Row("133", "Накопичена амортизація НМА", 'P', 0, 12000, "", "1"));

    // Class 2: inventories.
    v.push_back(Analytic(Row("201", "Сировина й матеріали", 'A', 0, 0, "2"), 'M', kRecalc | kQuantities));
    v.push_back(Row("203", "Паливо", 'A', 12400, 0, "2"));
    v.push_back(Row("207", "Запасні частини", 'A', 8600, 0, "2"));
    {
        // 281 is the only row with kGoods and the only one with a goodsCode; every other row keeps
        // goodsCode 0.
        DemoAccount goods = Analytic(Row("281", "Товари на складі", 'A', 0, 0, "2"), 'T',
                                     kRecalc | kQuantities | kGoods);
        goods.goodsCode = 1;
        v.push_back(goods);
    }

    // Class 3: cash and receivables.
    v.push_back(Row("301", "Готівка в національній валюті", 'A', 8540, 0, "2"));
    v.push_back(Synthetic(Row("311", "Поточні рахунки в нац. валюті", 'A', 380900, 0, "2")));
    v.push_back(Row("311/1", "Поточний рахунок у ПриватБанку", 'A', 284600, 0, "2"));
    v.push_back(Row("311/2", "Поточний рахунок в Ощадбанку", 'A', 96300, 0, "2"));
    v.push_back(Synthetic(Row("312", "Поточні рахунки в ін. валюті", 'A', 41500, 0, "2")));
    v.push_back(Row("312/1", "Валютний рахунок USD", 'A', 41500, 0, "2"));
    v.push_back(Row("312/2", "Валютний рахунок EUR", 'A', 0, 0, "2"));
    v.push_back(Analytic(Row("361", "Розрахунки з покупцями", 'S', 0, 0, "2", "3"), 'O'));
    v.push_back(Analytic(Row("371", "Розрах. за виданими авансами", 'S', 0, 0, "2", "3"), 'O'));
    v.push_back(Analytic(Row("372", "Розрах. з підзвітними особами", 'S', 0, 0, "2", "3"), 'S'));
    v.push_back(Row("377", "Розрахунки з іншими дебіторами", 'S', 5200, 0, "2", "3"));
    v.push_back(Row("39", "Витрати майбутніх періодів", 'A', 6000, 0, "3"));

    // Class 4: equity.
    v.push_back(Row("401", "Статутний капітал", 'P', 0, 500000, "", "1"));
    // Leaving out class 0 and the synthetic rows, the debit openings add to 2 091 140 and so do
    // the credit openings; 817 720 is the figure that closes this equality. Changing any opening
    // balance therefore needs an equal change elsewhere.
    v.push_back(Row("441", "Нерозподілений прибуток", 'S', 0, 817720, "1", "1"));

    // Class 5: long-term liabilities.
    v.push_back(Row("501", "Довгострокові кредити банків", 'P', 0, 300000, "", "2"));

    // Class 6: current liabilities.
    v.push_back(Row("601", "Короткострокові кредити банків", 'P', 0, 0, "", "3"));
    v.push_back(Analytic(Row("631", "Розрахунки з постачальниками", 'S', 0, 0, "2", "3"), 'O'));
    v.push_back(Synthetic(Row("641", "Розрахунки за податками", 'S', 0, 35120, "2", "3")));
    v.push_back(Row("641/1", "Податок на доходи фіз. осіб", 'S', 0, 9800, "2", "3"));
    v.push_back(Row("641/2", "Податок на додану вартість", 'S', 0, 24500, "2", "3"));
    v.push_back(Row("641/3", "Податок на прибуток", 'S', 0, 0, "2", "3"));
    v.push_back(Row("641/4", "Військовий збір", 'S', 0, 820, "2", "3"));
    v.push_back(Row("643", "Податкові зобов'язання", 'S', 0, 0, "2", "3"));
    v.push_back(Row("644", "Податковий кредит", 'S', 0, 0, "2", "3"));
    v.push_back(Row("651", "Розрах. за соц. страхуванням", 'S', 0, 14300, "2", "3"));
    v.push_back(Analytic(Row("661", "Розрах. за заробітною платою", 'S', 0, 0, "2", "3"), 'S'));
    v.push_back(Analytic(Row("685", "Розрах. з іншими кредиторами", 'S', 0, 0, "2", "3"), 'O'));

    // Class 7: income.
    v.push_back(Row("702", "Дохід від реалізації товарів", 'P'));
    v.push_back(Row("714", "Дохід від операц. курс.різниці", 'P'));
    v.push_back(Row("719", "Інші доходи операц. діяльності", 'P'));
    // The year's result so far stands with retained earnings in the balance.
    v.push_back(Row("791", "Результат операційної діяльн.", 'R', 0, 0, "1", "1"));

    // Class 9: costs.
    v.push_back(Row("902", "Собівартість реаліз. товарів", 'A'));
    v.push_back(Row("91", "Загальновиробничі витрати", 'A'));
    v.push_back(Row("92", "Адміністративні витрати", 'A'));
    v.push_back(Row("93", "Витрати на збут", 'A'));
    v.push_back(Row("945", "Втрати від операц.курс.різниці", 'A'));
    v.push_back(Row("949", "Інші витрати операц.діяльності", 'A'));
    v.push_back(Row("981", "Податок на прибуток", 'A'));
    return v;
}

} // namespace

const std::vector<DemoAccount>& DemoAccounts() {
    static const std::vector<DemoAccount> accounts = Build();
    return accounts;
}

// The titles are numbered 1 to 3, like the balanceAsset and balanceLiability strings in the rows.
// WriteSession stores the two lists as RazdelActive and RazdelPassive.
std::vector<std::string> DemoAssetSections() {
    return {"1. Необоротні активи", "2. Оборотні активи", "3. Витрати майбутніх періодів"};
}

std::vector<std::string> DemoLiabilitySections() {
    return {"1. Власний капітал", "2. Довгострокові зобов'язання", "3. Поточні зобов'язання"};
}

} // namespace srw

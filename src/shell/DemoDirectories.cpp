/*
 * Turns fixed seed tables into the demo's directory data and derived codes. It produces
 * counterparties with check-digit OKPO codes and IBANs, employees with taxpayer codes, goods with
 * sale prices, materials, units, and a year of daily currency rates. Each list accessor builds its
 * vector once in a function-local static. DemoRates recomputes on every call but repeats its
 * figures for the same year, because its walks are seeded from the year alone. DemoDirectoryList
 * then lays out six directories, each with a dbf file name, field layout, description file and
 * rows as text, which DemoCompany writes and registers.
 */
#include "shell/DemoDirectories.h"

#include <cmath>
#include <cstdio>

#include "shell/TaxpayerCode.h"
#include "storage/common/Date.h"

namespace srw {

namespace {

struct Bank {
    const char* name;
    const char* mfo;
};

// OrgSeed::bank indexes this array, 0 to 5. The MFO is also placed right after the check digits of
// every IBAN built for that bank.
constexpr Bank kBanks[] = {
    {"АТ КБ \"ПриватБанк\"", "305299"}, {"АТ \"Ощадбанк\"", "300465"},
    {"АТ \"Райффайзен Банк\"", "380805"}, {"АТ \"УкрСиббанк\"", "351005"},
    {"АТ \"Універсал Банк\"", "322001"}, {"АТ \"ПУМБ\"", "334851"},
};

// okpo7 holds seven digits, and OkpoWithCheckDigit appends the eighth. account is the number that
// IbanFor pads to 19 digits.
struct OrgSeed {
    const char* name;
    const char* okpo7;
    const char* address;
    int bank;
    const char* account;
    const char* phone;
    DemoRole role;
};

// Made-up counterparties of a tools and building goods wholesaler.
constexpr OrgSeed kOrgs[] = {
    {"ТОВ \"Будмайстер Плюс\"", "4301215", "м. Київ, вул. Садова, 12", 0, "26001052613482", "044 201-11-02", DemoRole::Customer},
    {"ПП \"Оселя-Буд\"", "3518820", "м. Біла Церква, вул. Леваневського, 5", 1, "26007300117291", "0456 33-21-40", DemoRole::Customer},
    {"ТОВ \"Домашній майстер\"", "4122906", "м. Житомир, просп. Миру, 41", 2, "26002114500823", "0412 42-17-55", DemoRole::Customer},
    {"ФОП Ковальчук Ігор Петрович", "3102457", "м. Бровари, вул. Гагаріна, 3", 4, "26009870001245", "067 402-18-33", DemoRole::Customer},
    {"ТОВ \"Ремонт-Сервіс Груп\"", "4418133", "м. Київ, вул. Велика Окружна, 8", 5, "26003061912004", "044 390-72-10", DemoRole::Customer},
    {"ПрАТ \"Житлобуд-7\"", "0140387", "м. Вінниця, вул. Пирогова, 90", 0, "26000052698713", "0432 55-09-81", DemoRole::Customer},
    {"ТОВ \"Сільбуд-Агро\"", "3860441", "с. Велика Димерка, вул. Шевченка, 2", 3, "26008900442170", "04594 4-12-35", DemoRole::Customer},
    {"КП \"Міськсвітло\"", "0338215", "м. Фастів, вул. Соборна, 15", 1, "26001300998814", "04565 6-40-17", DemoRole::Customer},
    {"ТОВ \"Інструмент-Імпорт\"", "3921174", "м. Київ, вул. Будіндустрії, 4", 2, "26004114503377", "044 451-30-30", DemoRole::Supplier},
    {"ТОВ \"Фарби Поділля\"", "3677029", "м. Хмельницький, вул. Залізнична, 22", 0, "26006052640051", "0382 70-44-18", DemoRole::Supplier},
    {"ПАТ \"Будцемент\"", "0029186", "м. Кам'янець-Подільський, вул. Індустріальна, 1", 3, "26005900170288", "03849 3-11-00", DemoRole::Supplier},
    {"ТОВ \"Електромонтаж-Постач\"", "4050317", "м. Харків, просп. Гагаріна, 176", 5, "26000061977605", "057 719-02-44", DemoRole::Supplier},
    {"ТОВ \"Кріплення Схід\"", "4273391", "м. Дніпро, вул. Криворізька, 18", 4, "26001870033591", "056 373-55-20", DemoRole::Supplier},
    {"ТОВ \"Сантех-Трейд\"", "3794402", "м. Львів, вул. Городоцька, 355", 2, "26007114586020", "032 240-16-61", DemoRole::Supplier},
    {"ПП \"Дерево-Ліс\"", "3355718", "м. Коростень, вул. Грушевського, 70", 1, "26002300451136", "04142 5-31-90", DemoRole::Supplier},
    {"ТОВ \"Офіс-Комплект\"", "4190265", "м. Київ, вул. Дегтярівська, 27", 0, "26004052611905", "044 333-81-00", DemoRole::MaterialsSupplier},
    {"ТОВ \"Логістичний центр Схід\"", "3988510", "м. Київ, вул. Пухівська, 6", 3, "26003900210457", "044 585-40-12", DemoRole::Landlord},
    {"ТОВ \"Київська обласна ЕК\"", "4271201", "м. Київ, вул. Стеценка, 1-А", 1, "26003300140021", "044 247-77-00", DemoRole::Utilities},
    {"ТОВ \"Нетлайн-Телеком\"", "3615530", "м. Київ, вул. Ярославська, 58", 5, "26005061900447", "044 500-05-00", DemoRole::Telecom},
    {"ТОВ \"Швидка доставка\"", "3469127", "м. Київ, вул. Кирилівська, 82", 4, "26009870043318", "044 222-44-88", DemoRole::Carrier},
};

struct EmployeeSeed {
    const char* name;
    const char* position;
    bool sales;
    double salary;
    int by, bm, bd;
    bool female;
};

constexpr EmployeeSeed kEmployees[] = {
    {"Мельник Олег Васильович", "директор", false, 42000, 1976, 3, 14, false},
    {"Бондаренко Наталія Іванівна", "головний бухгалтер", false, 36000, 1981, 11, 2, true},
    {"Ткаченко Світлана Миколаївна", "бухгалтер", false, 24000, 1990, 6, 25, true},
    {"Кравчук Андрій Сергійович", "менеджер з постачання", false, 26000, 1987, 9, 8, false},
    {"Шевчук Роман Олександрович", "комерційний директор", true, 38000, 1979, 1, 30, false},
    {"Поліщук Ірина Вікторівна", "менеджер з продажу", true, 27000, 1993, 4, 17, true},
    {"Коваленко Максим Ігорович", "менеджер з продажу", true, 27000, 1995, 12, 5, false},
    {"Олійник Юлія Петрівна", "менеджер з продажу", true, 25500, 1997, 2, 21, true},
    {"Лисенко Віктор Степанович", "завідувач складу", true, 23000, 1972, 8, 11, false},
    {"Марченко Денис Анатолійович", "комірник", true, 18500, 1999, 5, 29, false},
    {"Савчук Петро Іванович", "водій-експедитор", true, 21000, 1984, 10, 3, false},
    {"Руденко Тарас Миколайович", "вантажник", true, 16500, 2001, 7, 19, false},
};

// Read as positions counted from one, the unit numbers in kGoods and kMaterials fall on fitting
// words. For example, 6 is "мішок" for the cement and dry mixes, 7 is "пачка" for the paper, and 3
// is "л" for paints and fuel.
constexpr const char* kUnits[] = {"шт", "кг", "л", "м", "уп", "мішок", "пачка"};

struct GoodSeed {
    const char* group;
    const char* name;
    const char* article;
    int unit;
    double purchase;
};

// purchase is the price before mark-up, and DemoGoods derives the sale price from it.
constexpr GoodSeed kGoods[] = {
    {"електроінструмент", "Дриль ударний 750 Вт", "DU-750", 1, 1480},
    {"електроінструмент", "Шурупокрут акумуляторний 18 В", "SK-18LI", 1, 2350},
    {"електроінструмент", "Перфоратор SDS-Plus 900 Вт", "PR-900", 1, 3120},
    {"електроінструмент", "Болгарка 125 мм 1100 Вт", "KS-125", 1, 1390},
    {"електроінструмент", "Лобзик електричний 650 Вт", "LE-650", 1, 1260},
    {"електроінструмент", "Пила дискова 1400 Вт", "PD-1400", 1, 2780},
    {"електроінструмент", "Фен будівельний 2000 Вт", "FB-2000", 1, 840},
    {"ручний інструмент", "Молоток слюсарний 500 г", "MS-500", 1, 145},
    {"ручний інструмент", "Набір викруток 12 шт.", "NV-12", 4, 310},
    {"ручний інструмент", "Рулетка 5 м", "RL-5", 1, 118},
    {"ручний інструмент", "Рівень будівельний 80 см", "RB-80", 1, 265},
    {"ручний інструмент", "Ножівка по дереву 450 мм", "ND-450", 1, 190},
    {"ручний інструмент", "Кельма штукатурна", "KSH-1", 1, 95},
    {"фарби", "Фарба фасадна біла 10 л", "FF-10", 1, 920},
    {"фарби", "Фарба інтер'єрна матова 5 л", "FI-5", 1, 510},
    {"фарби", "Емаль ПФ-115 біла", "PF-115", 3, 128},
    {"фарби", "Ґрунтовка глибокого проникнення", "GR-10", 3, 54},
    {"фарби", "Лак для дерева", "LD-2", 3, 176},
    {"сухі суміші", "Цемент М-500 25 кг", "CM-500", 6, 168},
    {"сухі суміші", "Клей для плитки 25 кг", "KP-25", 6, 205},
    {"сухі суміші", "Штукатурка гіпсова 30 кг", "SHG-30", 6, 262},
    {"сухі суміші", "Шпаклівка фінішна 20 кг", "SHF-20", 6, 238},
    {"сухі суміші", "Пісок річковий", "PR-50", 2, 2.4},
    {"кріплення", "Саморізи по дереву 3,5х35", "SD-3535", 5, 86},
    {"кріплення", "Дюбель-цвях 6х40", "DC-640", 5, 74},
    {"кріплення", "Анкер клиновий 10х100", "AK-10100", 1, 12.5},
    {"кріплення", "Цвяхи будівельні 100 мм", "CB-100", 2, 58},
    {"електрика", "Кабель ВВГ 3х2,5", "VVG-325", 4, 41},
    {"електрика", "Розетка подвійна з заземленням", "RZ-2", 1, 96},
    {"електрика", "Вимикач одноклавішний", "VO-1", 1, 62},
    {"електрика", "Автомат 16 А", "AV-16", 1, 118},
    {"електрика", "Лампа світлодіодна 10 Вт", "LED-10", 1, 38},
    {"сантехніка", "Змішувач для кухні", "ZK-40", 1, 980},
    {"сантехніка", "Труба PPR 20 мм", "PPR-20", 4, 36},
    {"сантехніка", "Кран кульовий 1/2", "KK-12", 1, 142},
    {"сантехніка", "Сифон для мийки", "SM-1", 1, 125},
    {"деревина", "Брус 50х50 сосна", "BR-5050", 4, 48},
    {"деревина", "Дошка обрізна 25х150", "DO-25150", 4, 72},
    {"деревина", "Фанера 10 мм 1525х1525", "FN-10", 1, 610},
    {"деревина", "OSB-плита 12 мм", "OSB-12", 1, 545},
};

struct MaterialSeed {
    const char* name;
    int unit;
    double price;
    bool fuel;
};

constexpr MaterialSeed kMaterials[] = {
    {"Папір офісний А4", 7, 165, false},
    {"Картридж для принтера", 1, 1150, false},
    {"Стрічка пакувальна", 1, 38, false},
    {"Плівка стрейч", 1, 210, false},
    {"Коробка картонна 60х40х40", 1, 27, false},
    {"Піддон дерев'яний", 1, 185, false},
    {"Засоби для прибирання", 3, 64, false},
    {"Бензин А-95", 3, 52.4, true},
    {"Дизельне паливо", 3, 49.9, true},
};

// Expects a decimal digit; any other character gives a value outside 0 to 9.
int Digit(char c) { return c - '0'; }

// Rounds to whole kopecks with std::round, halves away from zero, so 1998.004 becomes 1998.00.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// A deterministic walk of a rate, the same for every run of a year.
class RateWalk {
public:
    explicit RateWalk(std::uint64_t seed) : state_(seed) {}
    // A 64-bit linear congruential step that wraps modulo 2^64. The high bits (state >> 33) are
    // reduced to 0..2000 and mapped to −1.000..1.000 in steps of 0.001, and the same seed always
    // repeats the same sequence.
    double Step() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>((state_ >> 33) % 2001) / 1000.0 - 1.0;  // -1 .. 1
    }

private:
    std::uint64_t state_;
};

// %.*f takes the decimal count at run time, so Fixed(1480, 2) gives "1480.00" and Fixed(41.2, 4)
// gives "41.2000".
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Eight characters, year then month then day, zero-padded: month 3 and day 4 become "0304" after
// the four-digit year. This is the text form the D fields of the tables receive.
std::string Compact(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

} // namespace

// Takes seven digits and returns eight. Codes whose value times ten lies in 30 000 000..59 999 999
// use weights 7, 1, 2, 3, 4, 5, 6, and all others use 1 to 7. A sum mod 11 of 10 is retried with
// every weight raised by 2, and if that is 10 again it becomes 0. For "0140387": 0·1 + 1·2 + 4·3 +
// 0·4 + 3·5 + 8·6 + 7·7 = 126, and 126 mod 11 = 5, giving "01403875". std::stol throws when the
// text does not start with a number.
std::string OkpoWithCheckDigit(const std::string& firstSeven) {
    const long value = std::stol(firstSeven) * 10;
    const bool middle = value >= 30000000 && value < 60000000;
    auto sum = [&](int shift) {
        int s = 0;
        for (int i = 0; i < 7; ++i) {
            const int weight = middle ? (i == 0 ? 7 : i) : i + 1;
            s += Digit(firstSeven[static_cast<std::size_t>(i)]) * (weight + shift);
        }
        return s % 11;
    };
    int check = sum(0);
    if (check == 10) check = sum(2) % 10;
    return firstSeven + static_cast<char>('0' + check);
}

// Appends to TaxpayerCodeDays' text the serial modulo 1000 in three digits, then a sex digit that
// is even for a woman and odd for a man. Serial 137 gives "137" and 137 % 5 = 2, so 5 for a man or
// 4 for a woman. The check digit weighs the first nine characters by −1, 5, 7, 9, 4, 6, 10, 5, 7.
// (s % 11 + 11) % 11 keeps the remainder in 0..10 even for a negative sum, and 10 becomes 0.
std::string TaxpayerCodeFor(int year, int month, int day, int serial, bool female) {
    std::string code = TaxpayerCodeDays(Date(year, month, day));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", serial % 1000);
    code += buf;
    code += static_cast<char>('0' + (female ? (serial % 5) * 2 : (serial % 5) * 2 + 1));
    static constexpr int kWeights[9] = {-1, 5, 7, 9, 4, 6, 10, 5, 7};
    int s = 0;
    for (int i = 0; i < 9; ++i) s += Digit(code[static_cast<std::size_t>(i)]) * kWeights[i];
    code += static_cast<char>('0' + ((s % 11 + 11) % 11) % 10);
    return code;
}

// With the account padded to 19 digits, the result is 29 characters: "UA", two check digits, six
// MFO digits and 19 account digits, which is the IBAN width of ORG.DBF. Reducing digit by digit
// keeps rest below 97, so the 31-digit number never has to fit in an int. The check 98 − rest lies
// in 2..98 and always prints as two digits.
std::string IbanFor(const std::string& mfo, const std::string& account19) {
    std::string account = account19;
    while (account.size() < 19) account.insert(account.begin(), '0');
    // BBAN, then "UA00" with U = 30 and A = 10, taken modulo 97 digit by digit.
    const std::string digits = mfo + account + "301000";
    int rest = 0;
    for (char c : digits) rest = (rest * 10 + Digit(c)) % 97;
    const int check = 98 - rest;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", check);
    return std::string("UA") + buf + mfo + account;
}

// The seed's bank index supplies both the bank name and the MFO used in the IBAN, so an
// organisation's bank and IBAN come from the same kBanks entry.
const std::vector<DemoOrganisation>& DemoOrganisations() {
    static const std::vector<DemoOrganisation> list = [] {
        std::vector<DemoOrganisation> v;
        for (const auto& s : kOrgs) {
            const Bank& b = kBanks[s.bank];
            v.push_back({s.name, OkpoWithCheckDigit(s.okpo7), s.address, b.name, b.mfo,
                         IbanFor(b.mfo, s.account), s.phone, s.role});
        }
        return v;
    }();
    return list;
}

const std::vector<DemoEmployee>& DemoEmployees() {
    static const std::vector<DemoEmployee> list = [] {
        std::vector<DemoEmployee> v;
        for (const auto& s : kEmployees)
            v.push_back({s.name, s.position, s.sales ? "збут" : "адміністрація", s.salary, s.by, s.bm, s.bd, s.female});
        return v;
    }();
    return list;
}

const std::vector<DemoGood>& DemoGoods() {
    static const std::vector<DemoGood> list = [] {
        std::vector<DemoGood> v;
        int n = 0;
        for (const auto& s : kGoods) {
            char code[16];
            // The code is the running number plus 10 000 in five digits, so the first good is
            // "10001" and the last of the forty is "10040".
            std::snprintf(code, sizeof code, "%05d", 10000 + ++n);
            // Wholesale mark-up between 30% and 50%, by position so that it is stable.
            const double markup = 1.30 + 0.05 * (n % 5);
            // n runs 1, 2, 3 and so on, so n % 5 gives the mark-ups 1.35, 1.40, 1.45, 1.50 and
            // 1.30 in turn. The first good costs 1480 and sells at Round2(1480 × 1.35) = 1998.00.
            v.push_back({code, s.group, s.name, s.article, s.unit, s.purchase, Round2(s.purchase * markup)});
        }
        return v;
    }();
    return list;
}

const std::vector<DemoMaterial>& DemoMaterials() {
    static const std::vector<DemoMaterial> list = [] {
        std::vector<DemoMaterial> v;
        int n = 0;
        for (const auto& s : kMaterials) {
            char code[16];
            // Codes run М001, М002 and onward in seed order, and NNOM in MAT.DBF holds them.
            std::snprintf(code, sizeof code, "М%03d", ++n);
            v.push_back({code, s.name, s.unit, s.price, s.fuel});
        }
        return v;
    }();
    return list;
}

const std::vector<std::string>& DemoUnits() {
    static const std::vector<std::string> list(std::begin(kUnits), std::end(kUnits));
    return list;
}

std::vector<DemoRate> DemoRates(int year) {
    std::vector<DemoRate> out;
    struct Walk {
        const char* code;
        double rate;
        RateWalk walk;
    };
    Walk walks[] = {{"USD", 41.2, RateWalk(static_cast<std::uint64_t>(year) * 7919u + 1)},
                    {"EUR", 44.9, RateWalk(static_cast<std::uint64_t>(year) * 7919u + 2)}};
    // From the last working day of the year before, so that 1 January has a rate.
    Date d(year - 1, 12, 31);
    while (d.DayOfWeek() > 5) d = d.AddDays(-1);
    // The loop stops on the first day of the next year. Days whose DayOfWeek is above 5 get no
    // rate, just as in the step back before the loop.
    for (; d.year() <= year; d = d.AddDays(1)) {
        if (d.DayOfWeek() > 5) continue;
        for (auto& w : walks) {
            w.rate = std::round((w.rate + w.walk.Step() * 0.09 + 0.004) * 10000.0) / 10000.0;
            out.push_back({w.code, w.rate, d.year(), d.month(), d.day()});
        }
    }
    return out;
}

// Scans the rows in order and keeps the last rate of the currency dated on or before the wanted
// day, stopping at that currency's first later row. This needs each currency's rows in ascending
// date order, as DemoRates gives them. The result is 0 when the currency is absent or all of its
// rates are later; with DemoRates' data, every day of the year finds a rate.
double DemoRateOn(const std::vector<DemoRate>& rates, const std::string& currency, int year, int month, int day) {
    const Date wanted(year, month, day);
    double rate = 0;
    for (const auto& r : rates) {
        if (r.currency != currency) continue;
        if (Date(r.year, r.month, r.day) > wanted) break;
        rate = r.rate;
    }
    return rate;
}

std::vector<DemoDirectory> DemoDirectoryList(int year) {
    std::vector<DemoDirectory> list;

    // The codes O, S, T and M are the letters the demo chart sets on its analytic accounts: 361,
    // 631 and others use O, 372 and 661 use S, 281 uses T, and 201 uses M. Z and Q are linked to
    // no account there. The number after the name and the braces are passed to
    // DirectoryEntry::Make by WriteDirectories.
    DemoDirectory org{"O", "Контрагенти", 0, "orgdef.txt", {1}, {}};
    org.table.file = "ORG.DBF";
    org.table.fields = {{"NAME", 'C', 40}, {"OKPO", 'C', 10}, {"ADDRESS", 'C', 60}, {"BANK", 'C', 30},
                        {"MFO", 'C', 6},   {"IBAN", 'C', 29}, {"TEL", 'C', 20}};
    for (const auto& o : DemoOrganisations())
        org.table.rows.push_back({o.name, o.okpo, o.address, o.bank, o.mfo, o.iban, o.phone});
    list.push_back(std::move(org));

    // TABN is the serial in three digits. The taxpayer code uses serial 100 + 37 × n, so the first
    // employee gets 137. PRIYOM lies before the demo year: for n = 1 it is year − 2, month 2, day
    // 4. Its day stays within 1..27, so it is valid in any month.
    DemoDirectory staff{"S", "Співробітники", 3, "sotrdef.txt", {2}, {}};
    staff.table.file = "SOTR.DBF";
    staff.table.fields = {{"TABN", 'C', 5},      {"NAME", 'C', 40},  {"POSADA", 'C', 30}, {"VIDDIL", 'C', 20},
                          {"OKLAD", 'N', 10, 2}, {"INN", 'C', 10},   {"DATAN", 'D', 8},   {"PRIYOM", 'D', 8}};
    int serial = 0;
    for (const auto& e : DemoEmployees()) {
        ++serial;
        char tab[16];
        std::snprintf(tab, sizeof tab, "%03d", serial);
        staff.table.rows.push_back({tab, e.name, e.position, e.department, Fixed(e.salary, 2),
                                    TaxpayerCodeFor(e.birthYear, e.birthMonth, e.birthDay, 100 + serial * 37, e.female),
                                    Compact(e.birthYear, e.birthMonth, e.birthDay),
                                    Compact(year - 1 - serial % 6, 1 + serial % 12, 1 + (serial * 3) % 27)});
    }
    list.push_back(std::move(staff));

    // Counted from one in the fields below, {3, 5} falls on NAME and ARTIKUL. EDIZ1 takes the unit
    // number as plain digits. CENA gets the sale price and CENAZ the purchase price, each with the
    // two decimals of its N field.
    DemoDirectory goods{"T", "Товари", 8, "tovdef.txt", {3, 5}, {}};
    goods.table.file = "TOV.DBF";
    goods.table.fields = {{"NNOM1", 'C', 10}, {"GRUPA", 'C', 20},     {"NAME", 'C', 40},      {"EDIZ1", 'N', 3},
                          {"ARTIKUL", 'C', 15}, {"CENA", 'N', 12, 2}, {"CENAZ", 'N', 12, 2}};
    for (const auto& g : DemoGoods())
        goods.table.rows.push_back({g.code, g.group, g.name, std::to_string(g.unit), g.article, Fixed(g.salePrice, 2),
                                    Fixed(g.purchasePrice, 2)});
    list.push_back(std::move(goods));

    DemoDirectory materials{"M", "Матеріали", 1, "matdef.txt", {2}, {}};
    materials.table.file = "MAT.DBF";
    materials.table.fields = {{"NNOM", 'C', 10}, {"NAME", 'C', 40}, {"EDIZ1", 'N', 3}, {"CENA", 'N', 12, 2}};
    for (const auto& m : DemoMaterials())
        materials.table.rows.push_back({m.code, m.name, std::to_string(m.unit), Fixed(m.price, 2)});
    list.push_back(std::move(materials));

    DemoDirectory units{"Z", "Одиниці виміру", 6, "onedef.txt", {1}, {}};
    units.table.file = "EDIZ.DBF";
    units.table.fields = {{"NAME", 'C', 10}};
    for (const auto& u : DemoUnits()) units.table.rows.push_back({u});
    list.push_back(std::move(units));

    // KURS is written with four decimals, which matches both the field and the rounding that
    // DemoRates applies.
    DemoDirectory rates{"Q", "Курси валют", 2, "valdef.txt", {1}, {}};
    rates.table.file = "KURS.DBF";
    rates.table.fields = {{"KOD", 'C', 3}, {"KURS", 'N', 12, 4}, {"DATA", 'D', 8}};
    // By currency, then by date: the rate lookup walks the rows of one
    // currency in date order.
    const auto all = DemoRates(year);
    // DemoRates interleaves USD and EUR by day, so each currency is picked out in turn, with the
    // EUR rows first in the table.
    for (const char* code : {"EUR", "USD"})
        for (const auto& r : all)
            if (r.currency == code) rates.table.rows.push_back({r.currency, Fixed(r.rate, 4), Compact(r.year, r.month, r.day)});
    list.push_back(std::move(rates));
    return list;
}

} // namespace srw

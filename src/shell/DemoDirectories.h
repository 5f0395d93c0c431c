#pragma once
// The analytic directories of the demo company, as plain data: the registry
// entries, the tables with their fields and records, and the description
// files that show and edit them.
//
// Letters: O organisations, S employees, T goods, M materials, Z units of
// measure, Q currency rates (the letter the template function "@RATE"
// falls back to). Tables lie in the data folder and keep their texts in the
// DOS Ukrainian page (code page 0 of the registry); description files go
// to the descriptors folder. Record n of a table is object n, so the order
// of the rows below is part of the data: the transactions name objects by
// these positions.
//
// The codes are made up but well formed: organisation codes (ЄДРПОУ) and
// individual taxpayer codes carry their check digits, the latter begin
// with the day number of the birth date and tell the sex by their ninth
// digit, and the IBANs carry theirs.

#include <cstdint>
#include <string>
#include <vector>

namespace srw {

struct DemoField {
    std::string name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
};

// One directory table; every value is program text (UTF-8), dates as
// "YYYYMMDD", numbers with a decimal point.
struct DemoTable {
    std::string file;  // "ORG.DBF"
    std::vector<DemoField> fields;
    std::vector<std::vector<std::string>> rows;
};

struct DemoDirectory {
    std::string code;       // one letter
    std::string name;       // Ukrainian
    int type = 0;           // 0..8 as the registry keeps it
    std::string defs;       // description file
    std::vector<int> nameFields;
    DemoTable table;
};

struct DemoDescription {
    std::string file;  // "orgdef.txt"
    std::string text;  // UTF-8, lines ending in "\r\n"
};

// What the transactions need to know of the objects (1-based numbers).
enum class DemoRole { Customer, Supplier, MaterialsSupplier, Landlord, Utilities, Telecom, Carrier };

struct DemoOrganisation {
    std::string name, okpo, address, bank, mfo, iban, phone;
    DemoRole role;
};

struct DemoEmployee {
    std::string name, position, department;  // department "адміністрація" or "збут"
    double salary;
    int birthYear, birthMonth, birthDay;
    bool female;
};

struct DemoGood {
    std::string code, group, name, article;
    int unit;              // 1-based number in the units table
    double purchasePrice;  // without VAT
    double salePrice;      // without VAT
};

struct DemoMaterial {
    std::string code, name;
    int unit;
    double price;
    bool fuel;  // kept on account 203 instead of 201 (no objects there)
};

const std::vector<DemoOrganisation>& DemoOrganisations();
const std::vector<DemoEmployee>& DemoEmployees();
const std::vector<DemoGood>& DemoGoods();
const std::vector<DemoMaterial>& DemoMaterials();
const std::vector<std::string>& DemoUnits();

// Official-looking rates of USD and EUR for every working day of the year
// (and the last working day before it): code, rate, date.
struct DemoRate {
    std::string currency;
    double rate;
    int year, month, day;
};
std::vector<DemoRate> DemoRates(int year);
// The rate of a currency on a day: the last one published on or before it.
double DemoRateOn(const std::vector<DemoRate>& rates, const std::string& currency, int year, int month, int day);

// The registry, in the order of its file.
std::vector<DemoDirectory> DemoDirectoryList(int year);
std::vector<DemoDescription> DemoDescriptions();

// Check digits (exposed for the tests).
std::string OkpoWithCheckDigit(const std::string& firstSeven);
std::string TaxpayerCodeFor(int year, int month, int day, int serial, bool female);
std::string IbanFor(const std::string& mfo, const std::string& account19);

} // namespace srw

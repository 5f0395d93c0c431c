/*
 * Looks up a currency rate in a rates directory for a day of the working year. A cached rate is
 * returned when the year, month, day, directory letter and upper-cased currency all match and
 * `ask` is not set. Otherwise every live record becomes a Row, the rows are ordered by the
 * description's sort columns, and the row of the currency with the latest date not after the day
 * is chosen. The picker may replace that choice, and the rate read from the chosen record's second
 * field is stored in TANS::RateCache().
 */
#include "ledger/CurrencyRate.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "ledger/DescriptionFile.h"
#include "ledger/ObjectPicker.h"
#include "ledger/Tans.h"
#include "storage/common/CodePage.h"
#include "storage/common/Date.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

struct Row {
    long record = 0;
    std::string currency;            // first column, upper case
    Date date;                       // third column
    std::vector<std::string> keys;   // sort keys of the "Q" columns
};

// Code page 1 of the directory entry is Windows-1251, 2 is DOS 866, and anything else goes through
// the program's own DOS conversion.
std::string ToUtf8(int codePage, std::string_view text) {
    switch (codePage) {
    case 1: return Win1251ToUtf8(text);
    case 2: return Dos866ToUtf8(text);
    default: return DosToUtf8(text);
    }
}

// The grid's order: dates as dates, numbers right-aligned, the rest as text.
std::string SortKey(const ColDef& col, std::string_view raw, int codePage) {
    const std::string text = TrimBoth(raw);
    if (col.type == 'D') return DateToCompact(CompactToDate(text));
    if (col.type == 'N') return PadLeft(text, 32);
    return ToUtf8(codePage, text);
}

Date CellDate(const ColDef& col, std::string_view raw) {
    const std::string text = TrimBoth(raw);
    if (col.type == 'D') return CompactToDate(text);
    const std::string compact = DateToCompactText(text);
    return compact.empty() ? Date() : CompactToDate(compact);
}

// An 8-byte character field is read as a raw double when its name starts with SUM, a description
// column of type X names it, or any of its bytes is below 32. Otherwise the text is parsed as a
// number, and unparsable text gives 0.
double RateOf(TANS& ans, const std::string& path, long record, const DirectoryDescription* description) {
    const auto rec = ans.Tables().Get(path, record);
    if (!rec || rec->layout->FieldCount() < 2) return 0;
    const std::string_view raw = rec->Raw(1);
    const std::string& name = rec->layout->FieldName(1);
    if (rec->layout->FieldType(1) == 'C' && raw.size() == 8) {
        bool binary = name.rfind("SUM", 0) == 0;
        if (description)
            for (const ColDef& c : description->columns) binary = binary || (c.type == 'X' && c.field == name);
        for (unsigned char b : raw) binary = binary || b < 32;
        if (binary) {
            double v;
            std::memcpy(&v, raw.data(), sizeof v);
            return v;
        }
    }
    const auto v = ParseNumber(TrimBoth(rec->Text(1)), NumberFormat{'.', '\0', 2, 3, false});
    return v.value_or(0.0);
}

} // namespace

double CurrencyRate(TANS& ans, char code, std::string_view currency, int day, int month, bool& ask) {
    const int year = ans.Settings().year;
    const Lang lang = ans.Settings().lang;
    const std::string wantedCurrency = UpperUtf8(TrimBoth(currency));
    TCacheValut& cache = ans.RateCache();
    if (!ask && cache.valid && cache.year == year && cache.month == month && cache.day == day && cache.code == code &&
        cache.currency == wantedCurrency)
        return cache.rate;

    const auto entry = ans.FindDirectory(code);
    if (!entry || entry->Type() != static_cast<int>(DirectoryType::CurrencyRates)) {
        std::string text = DosToUtf8(std::string(1, code)) + ":" + (entry ? entry->Name() : std::string());
        text += Pick(lang, " не є довідником курсів валют", " не является справочником курсов валют");
        ans.Prompt().Message(MessageKind::Error, text);
        return 0;
    }
    const auto path = ans.TableFile(*entry);
    const DirectoryDescription* description = ans.Description(*entry);
    const std::vector<ColDef> columns = GridColumns(description ? *description : DirectoryDescription{}, lang);
    const DbfLayout* layout = path ? ans.Tables().Layout(*path, description && description->coded) : nullptr;

    // The rows of the grid: every live record.
    std::vector<Row> rows;
    if (layout) {
        auto fieldOf = [&](std::size_t c) { return c < columns.size() ? layout->FindField(columns[c].field) : -1; };
        const int codeField = fieldOf(0), dateField = fieldOf(2);
        // Sort columns are 1-based positions in the grid columns; 0, or a position past the last
        // column, adds no key.
        const int sortCols[2] = {description ? description->sortColumn : 0,
                                 description ? description->secondSortColumn : 0};
        for (long n = 1;; ++n) {
            const auto rec = ans.Tables().Get(*path, n, description && description->coded);
            if (!rec) break;
            if (rec->deleted()) continue;
            Row row;
            row.record = n;
            row.currency = UpperUtf8(TrimBoth(ToUtf8(entry->CodePage(), rec->Text(codeField))));
            if (dateField >= 0) row.date = CellDate(columns[2], rec->Text(dateField));
            for (int q : sortCols) {
                if (q < 1 || q > static_cast<int>(columns.size())) continue;
                const auto c = static_cast<std::size_t>(q - 1);
                row.keys.push_back(SortKey(columns[c], rec->Text(fieldOf(c)), entry->CodePage()));
            }
            rows.push_back(std::move(row));
        }
    }
    // stable_sort keeps the table order among rows with equal keys, and that order decides the
    // later-wins rule for equal dates below.
    if (rows.size() > 2)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.keys < b.keys; });

    // The day is clamped into the month: day 31 of a 30-day month reads as 30, and day 0 as 1.
    const Date wanted(year, month, std::clamp(day, 1, std::max(1, Date::DaysInMonth(year, month))));
    const Row* candidate = nullptr;
    // With rows of one currency dated 01.03 and 15.03 and a wanted day of 10.03, only 01.03
    // qualifies. The <= lets a later row with the same date replace an earlier one.
    for (const Row& row : rows)
        if (row.currency == wantedCurrency && row.date <= wanted && (!candidate || candidate->date <= row.date))
            candidate = &row;
    if (!candidate) {
        ask = true;
        candidate = rows.empty() ? nullptr : &rows.front();
    }

    long record = candidate ? candidate->record : 0;
    if (ask) {
        ObjectPicker* picker = ans.Picker();
        const auto chosen = picker ? picker->PickObject(*entry, static_cast<int>(record)) : std::nullopt;
        if (!chosen || *chosen <= 0) return 0;
        record = *chosen;
    }
    if (!path || record <= 0) return 0;
    const double rate = RateOf(ans, *path, record, description);
    // The cache keeps the requested day, not the chosen row's date, so the next call for that day,
    // directory and currency without `ask` returns this rate.
    cache = TCacheValut{year, month, day, code, wantedCurrency, rate, true};
    return rate;
}

} // namespace srw

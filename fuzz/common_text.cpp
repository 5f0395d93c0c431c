// Fuzz target for the text parsers of the common helpers: typed dates,
// number texts, file-name templates, "#" codes and the fuzzy search. Each
// must return (no crash, no hang) and keep its promises on any input.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"
#include "storage/common/FileNames.h"
#include "storage/common/FuzzyFind.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // The first byte picks the separators so both pairs are explored.
    srw::NumberFormat fmt;
    if (size > 0 && (data[0] & 1)) {
        fmt.decimalSeparator = ',';
        fmt.thousandsSeparator = '.';
    }

    const srw::Date today(2024, 3, 15);
    srw::Date d = srw::TextToDate(in, today);
    if (!d.isZero() && !d.isValid()) std::abort();
    srw::Date c = srw::CompactToDate(in.substr(0, 8));
    if (!c.isZero() && !c.isValid()) std::abort();

    if (auto v = srw::ParseNumber(in, fmt); v && !std::isfinite(*v)) std::abort();
    (void)srw::AmountText(static_cast<double>(size) * 1.5 - 7, fmt);

    (void)srw::ExpandName(in, 2024, 3, nullptr);
    (void)srw::CharsFromCodes(in);

    std::string utf8 = srw::DosToUtf8(in);
    std::size_t half = utf8.size() / 2;
    std::string found = srw::FuzzyFind(utf8.substr(0, half), utf8.substr(half), -20);
    if (found.size() > utf8.size()) std::abort();
    if (srw::Utf8ToDos(srw::DosToUtf8(in)) != in) std::abort();
    return 0;
}

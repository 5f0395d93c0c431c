// Fuzz target for the description-file parser and the account-code texts of
// the ledger: any bytes must parse without a crash or a hang, and what comes
// out must keep the limits and round trips the windows rely on.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ledger/AccountCode.h"
#include "ledger/AccountCodeList.h"
#include "ledger/DescriptionFile.h"
#include "storage/common/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string_view in(reinterpret_cast<const char*>(data), size);

    const srw::DescriptionParse p = srw::ParseDescriptionBytes(in);
    const srw::DirectoryDescription& d = p.description;
    if (d.columns.size() > 99 || d.searchAreas.size() > 4) std::abort();
    for (const auto& area : d.searchAreas) {
        if (area.columns.size() > 4) std::abort();
    }
    int last = 0;
    for (const auto& issue : p.issues) {
        if (issue.line < last || issue.line < 1) std::abort();
        last = issue.line;
    }

    // Code texts: the first byte picks the separator.
    const std::string separator = size > 0 && (data[0] & 1) ? "." : "/";
    const std::string text = srw::Win1251ToUtf8(in.substr(size > 0 ? 1 : 0, 16));
    srw::AccountCode code;
    if (srw::TryParseCode(text, separator, code)) {
        if (srw::ParseCode(srw::FormatCode(code, separator), separator) != code) std::abort();
    }
    const srw::AccountCode loose = srw::ParseCode(text, separator);
    if (srw::CompareCodes(code, loose) != -srw::CompareCodes(loose, code)) std::abort();
    const srw::AccountCodeList list = srw::AccountCodeList::Parse(text, separator);
    for (const auto& pattern : list.patterns()) {
        if (!list.Contains(pattern)) std::abort();
    }
    return 0;
}

// The parsers of settings text that comes from outside the program: the
// session file, the DOS configuration files, the per-user INI file and the
// income tax scale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/DosConfigImport.h"
#include "ledger/IncomeTaxScale.h"
#include "ledger/IniFile.h"
#include "ledger/SessionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A session file read and written back reads the same again.
    const auto lines = srw::SessionFile::Parse(bytes);
    if (srw::SessionFile::Parse(srw::SessionFile::Compose(lines)) != lines) {
        // Keys or values holding line ends cannot round-trip; anything else must.
        for (const auto& l : lines)
            if (l.key.find_first_of("\r\n") == std::string::npos && l.value.find_first_of("\r\n") == std::string::npos)
                __builtin_trap();
    }

    const auto settings = srw::DosConfigImport::Parse(bytes, "sr.cfg");
    if (settings.empty() || settings.back().first != "cfgRights") __builtin_trap();

    srw::IniFile ini;
    ini.Parse(bytes);
    srw::IniFile again;
    again.Parse(ini.Compose());

    std::vector<std::string> taxLines;
    std::size_t pos = 0;
    while (pos < bytes.size() && taxLines.size() < 64) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        taxLines.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    srw::IncomeTaxScale scale(taxLines);
    (void)scale.Tax(12345.0);
    return 0;
}

#pragma once
// The built-in fiscal printer drivers of the setting `FiscPrn`.
//
// "в текстовый файл" (index 1) writes the sales to a text file for an
// outside program: each sold line is
//     1;<first 14 characters of the name>;<price, 2 decimals>;
//     <quantity, 3 decimals>;1;1;<tax group>;1;1;
// and the end of a receipt is "1;;0.00;0.000;1;1;1;1;1;"; every line ends
// with CR LF, numbers use a point and no grouping, text is Windows-1251.
// The file is `fpFileName`, the command run at the start of a receipt
// `fpFileRun` (when set), both from the session file.
//
// "печать накладной на принтере" (index 5) only explains itself in Setup;
// its other entry points do nothing and succeed.
//
// The library drivers (indexes 2-4) are loaded by the sales windows; their
// calling conventions are theirs.

#include <functional>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class Options;

enum class FiscalPrinterKind { None = 0, TextFile = 1, Samsung = 2, Datecs = 3, OtherLibrary = 4, Invoice = 5 };

class FiscalTextDriver {
public:
    // Runs an outside command; false when it could not be started.
    using CommandRunner = std::function<bool(const std::string& command)>;

    FiscalTextDriver(std::string fileName, std::string command, Lang lang)
        : fileName_(std::move(fileName)), command_(std::move(command)), lang_(lang) {}
    // From the settings; the file name taken relative to `currentFolder`.
    static FiscalTextDriver FromOptions(const Options& options, const std::string& currentFolder);

    // The text "Setup" shows for each built-in driver.
    static std::string SetupMessage(FiscalPrinterKind kind, Lang lang);

    // The line Sell appends (without the file).
    static std::string SaleLine(std::string_view name, double price, double quantity, int taxGroup);
    static std::string_view FinishLine() { return "1;;0.00;0.000;1;1;1;1;1;\r\n"; }

    Result Start(const CommandRunner& run) const;
    Result Sell(std::string_view name, double price, double quantity, int taxGroup) const;
    Result Finish() const;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    std::string command_;
    Lang lang_;
};

} // namespace srw

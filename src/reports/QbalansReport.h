#pragma once
// Copy and print of the balance sheet.
//
// Cells that hold nothing stay empty in a copy: the shorter side of the
// balance leaves blank cells below it, and turning those into "0" would put
// zero amounts into the spreadsheet that the balance does not have. Header
// cells are copied as text even where they sit in an amount column.

#include <array>
#include <ctime>
#include <string>

#include "reports/QbalansSheet.h"

namespace srw {

class PrintSink;

struct QbalansPrintSetup {
    std::string organisation;  // ConstOrgName
    std::string headerFile;    // BalansZagFile as a path; empty for none
    int month = 1;
    int year = 2000;
};

class QbalansReport {
public:
    // Grid rows r0..r1 (row 0 the header), columns c0..c1. A single cell is
    // copied alone.
    static std::string CopyBlock(const QbalansSheet& sheet, int r0, int c0, int r1, int c1);
    // "Баланс за березень 2024 р." and an empty line, every row, an empty
    // line and the "распечатано" stamp.
    static std::string CopyAll(const QbalansSheet& sheet, int month, int year, std::tm now);
    // "На березень 2024 р.".
    static std::string Title(int month, int year, Lang lang);
    // The result of EndJob. Columns are as wide as the widest text they
    // print in the job's layout.
    static bool Print(PrintSink& sink, const QbalansSheet& sheet, const QbalansPrintSetup& setup);
};

} // namespace srw

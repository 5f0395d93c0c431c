#pragma once
// What leaves the turnover sheet: the copy of a block of cells, the copy of
// the whole sheet for the main window's clipboard button, and the print
// routine handed to the print job.
//
// Copies keep codes, names and headers as the text they are and turn only
// amount cells into plain numbers: number normalisation removes blanks and
// thousands separators, which would glue an account name such as
// "Розрахунки з постачальниками" into one word.

#include <array>
#include <ctime>
#include <string>

#include "reports/OborotSheet.h"

namespace srw {

class PrintSink;

struct OborotPrintSetup {
    std::string organisation;  // ConstOrgName
    std::string title;         // OborotPeriod::Title
    int obPrint = 2;           // OBPrint: 0 all rows, 1 balance without sub-accounts, 2 balance rows
    int printGrouping = 0;     // BalGrp, 0-5
};

class OborotReport {
public:
    // Cells of grid rows r0..r1 and columns c0..c1, where grid row 0 is the
    // header and grid row k the sheet row k - 1. Tab between cells, CR LF
    // between rows, none after the last.
    static std::string CopyBlock(const OborotSheet& sheet, int r0, int c0, int r1, int c1);
    // The whole sheet: title + "." and an empty line, the header, the rows
    // that pass the print filter, the total row, an empty line and the
    // "распечатано" stamp with `now`.
    static std::string CopyAll(const OborotSheet& sheet, const std::string& title, int obPrint, std::tm now);
    // Writes the sheet into the job; the result of EndJob. Each column is
    // as wide as the widest text it prints in the job's layout
    // (PrintSink::CellWidthFor), never the width of a column on a screen.
    static bool Print(PrintSink& sink, const OborotSheet& sheet, const OborotPrintSetup& setup);
    // The start of a sheet's printout, shared with the balance sheet:
    // columns that do not fit go to a continuation part instead of being
    // cut off (a printout must not lose amounts), the heading lines are
    // unframed, and the organisation comes first.
    static void BeginSheet(PrintSink& sink, const std::string& organisation);
    // "распечатано 31.03.2024 17:05:09" / "надруковано ...".
    static std::string Stamp(Lang lang, std::tm now);
};

} // namespace srw

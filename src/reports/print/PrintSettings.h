#pragma once
// Every printing setting of a workstation, read once per job.
//
// A job works on its own copy: a choice made for one print (the orientation
// picked in the printer dialog, say) changes that copy only and never the
// workstation's settings.

#include <optional>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"

namespace srw {

class Options;

enum class PrintOutput { Graphic = 0, Device = 1, File = 2 };

// Code page of the bytes of text output.
enum class TextCodePage { Dos, Windows, Utf8 };

// What graphic output does with a report whose rows are wider than the
// sheet (PrWide): print the columns that do not fit as continuation parts
// on further sheets, turn the sheet to landscape (and scale the report down
// if its rows are wider still), or scale it down to the sheet's width.
enum class WideReport { Continue = 0, Landscape = 1, FitWidth = 2 };

struct PrintSettings {
    PrintOutput output = PrintOutput::Graphic;  // PrVid
    bool preview = true;                        // PrPreview
    bool a3 = false;                            // PrPageSize
    bool landscape = false;                     // PrOrient
    bool stamp = false;                         // PrStamp
    WideReport wide = WideReport::Landscape;    // PrWide
    Lang lang = Lang::Russian;                  // RLang

    // Graphic output.
    std::string fontName = "Arial";  // PrFntName
    int fontCharset = 1;             // PrFontCharset
    int fontSizeIndex = 1;           // PrFntSize: 6, 8 or 10 points
    int scalePercent = 100;          // PrScale
    // Set by the layout, never read from the settings: the factor by which
    // a report wider than the sheet was scaled down to fit it.
    double fitScale = 1.0;
    double leftMarginMm = 10;        // PrLeftWin
    double topMarginMm = 5;          // PrTopShft

    // Text output.
    // prnOEM 0: the DOS page, 1: Windows-1251; UTF-8 only where a caller
    // asks for it (srwcli writes UTF-8 files unless told otherwise).
    TextCodePage codePage = TextCodePage::Dos;
    int linesPerSheet = 60;          // PrDosNPage; 0 when unlimited
    bool endlessPaper = false;       // PrDosRulon
    bool askEachSheet = false;       // PrDosPgEnd
    bool compressed = false;         // PrDosSmall
    std::string escapeCode = "#27#15";  // PrDosEscCode
    int numberCellWidth = 12;        // PrNumColWidht
    int textLeftMargin = 4;          // PrShftLeft
    int textTopMargin = 0;           // PrDosShiftTop
    bool formFeedAtEnd = false;      // Pr12EOF
    bool formFeedPerPage = false;    // PrDoschr12
    std::string deviceName = "PRN";  // PrPrintName
    int paperWidthA4 = 80;           // PrnDosPaperWidthA4
    int paperWidthA3 = 112;          // PrnDosPaperWidthA3
    std::string screenFontName = "Courier New";  // Main_fontF
    int screenFontCharset = 1;                   // Main_fontFcs

    bool IsGraphic() const { return output == PrintOutput::Graphic; }
    // 6, 8 or 10.
    double FontPoints() const;
    double Scale() const { return scalePercent / 100.0 * fitScale; }
    // Sheet size in millimetres, orientation applied (A3 is 297 x 420).
    double SheetWidthMm() const;
    double SheetHeightMm() const;
    // Characters per line of text output, compression applied.
    int TextLineWidth() const;
    // Lines per sheet of text output; a very large number on endless paper
    // or when the setting gives none.
    int TextLinesPerSheet() const;
};

// The settings of `options`; a value that does not parse takes the fallback
// (left margin 10 mm, top margin 10 mm, number cells 12, line widths 80 and
// 112, text left margin 0, lines per sheet unlimited, text top margin 0,
// scale 100 %, character set 1).
PrintSettings LoadPrintSettings(const Options& options);

// "utf8", "dos" or "win" (the names srwcli's --encoding takes); nullopt
// for anything else.
std::optional<TextCodePage> TextCodePageNamed(std::string_view name);

// "#27#15" -> the bytes 27, 15. Anything that is not "#" + decimal code
// (0..255) is skipped.
std::string DecodeEscapeCode(const std::string& code);

} // namespace srw

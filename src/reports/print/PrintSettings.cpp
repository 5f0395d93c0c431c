/*
 * Derives sheet, font and text-line measures from the print settings and fills those settings from
 * a workstation's option keys. LoadPrintSettings clamps enumerations and indexes to their ranges
 * and gives each missing key a fallback, which in several cases differs from the struct's own
 * initialiser. It also reads the scale either as a list index or as a percent. The last two
 * functions parse the encoding names given on the command line and the "#n" escape-code notation
 * used for compressed text output.
 */
#include "reports/print/PrintSettings.h"

#include <algorithm>
#include <cctype>

#include "ledger/Options.h"

namespace srw {

double PrintSettings::FontPoints() const {
    static constexpr double kPoints[] = {6, 8, 10};
    // An index out of range is clamped, so -3 gives 6 points and 7 gives 10.
    return kPoints[std::clamp(fontSizeIndex, 0, 2)];
}

double PrintSettings::SheetWidthMm() const {
    const double w = a3 ? 297 : 210, h = a3 ? 420 : 297;
    return landscape ? h : w;
}

double PrintSettings::SheetHeightMm() const {
    const double w = a3 ? 297 : 210, h = a3 ? 420 : 297;
    return landscape ? w : h;
}

int PrintSettings::TextLineWidth() const {
    // Integer arithmetic: 112 x 1.4 must give 156 and 156 x 1.8 must give 280
    // on every compiler, which a double product truncated does not promise.
    int width = a3 ? (landscape ? paperWidthA3 * 14 / 10 : paperWidthA3) : (landscape ? paperWidthA3 : paperWidthA4);
    if (compressed) width = width * 18 / 10;
    return std::max(width, 0);
}

int PrintSettings::TextLinesPerSheet() const {
    // 10,000,000 lines stands for no limit, so the sheet is never full in practice.
    if (endlessPaper || linesPerSheet <= 0) return 10'000'000;
    return linesPerSheet;
}

PrintSettings LoadPrintSettings(const Options& o) {
    PrintSettings s;
    // Out-of-range stored values are clamped, so any value above 2 means file output and any
    // negative value means graphic output.
    s.output = static_cast<PrintOutput>(std::clamp(o.GetInt("PrVid", 0), 0, 2));
    s.preview = o.GetInt("PrPreview", 1) != 0;
    s.a3 = o.GetInt("PrPageSize", 0) == 1;
    s.landscape = o.GetInt("PrOrient", 0) == 1;
    s.stamp = o.GetBool("PrStamp");
    s.wide = static_cast<WideReport>(std::clamp(o.GetInt("PrWide", 1), 0, 2));
    s.lang = o.Language();

    const std::string font = o.Get("PrFntName");
    s.fontName = font.empty() ? "Arial" : font;
    s.fontCharset = o.GetInt("PrFontCharset", 1);
    s.fontSizeIndex = std::clamp(o.GetInt("PrFntSize", 1), 0, 2);
    // The scale is kept as the index of its list (50, 75, 100, 125, 150);
    // older session files may hold the percent itself.
    static constexpr int kScales[] = {50, 75, 100, 125, 150};
    const int scale = o.GetInt("PrScale", -1);
    // For example, 3 is index 3 and gives 125 %, 125 is taken as 125 %, and 7 or 2000 gives 100 %.
    if (scale >= 0 && scale < 5)
        s.scalePercent = kScales[scale];
    else if (scale >= 10 && scale <= 1000)
        s.scalePercent = scale;
    else
        s.scalePercent = 100;
    s.leftMarginMm = std::max(0.0, o.GetDouble("PrLeftWin", 10));
    s.topMarginMm = std::max(0.0, o.GetDouble("PrTopShft", 10));

    // Only 0 selects the DOS page. Every other value means Windows-1251, and UTF-8 never comes
    // from the settings.
    s.codePage = o.GetInt("prnOEM", 0) == 0 ? TextCodePage::Dos : TextCodePage::Windows;
    s.linesPerSheet = o.GetInt("PrDosNPage", 0);
    s.endlessPaper = o.GetBool("PrDosRulon");
    s.askEachSheet = o.GetBool("PrDosPgEnd");
    s.compressed = o.GetBool("PrDosSmall");
    s.escapeCode = o.Get("PrDosEscCode");
    s.numberCellWidth = o.GetInt("PrNumColWidht", 12);
    s.textLeftMargin = o.GetInt("PrShftLeft", 0);
    s.textTopMargin = o.GetInt("PrDosShiftTop", 0);
    s.formFeedAtEnd = o.GetBool("Pr12EOF");
    s.formFeedPerPage = o.GetBool("PrDoschr12");
    s.deviceName = o.Get("PrPrintName");
    s.paperWidthA4 = o.GetInt("PrnDosPaperWidthA4", 80);
    s.paperWidthA3 = o.GetInt("PrnDosPaperWidthA3", 112);
    const std::string screen = o.Get("Main_fontF");
    s.screenFontName = screen.empty() ? "Courier New" : screen;
    // A missing character-set key gives 204. A key that is present but does not parse gives 1.
    s.screenFontCharset = o.Get("Main_fontFcs").empty() ? 204 : o.GetInt("Main_fontFcs", 1);
    return s;
}

std::optional<TextCodePage> TextCodePageNamed(std::string_view name) {
    // The names are matched exactly and case-sensitively, so "UTF8" gives nullopt.
    if (name == "utf8") return TextCodePage::Utf8;
    if (name == "dos") return TextCodePage::Dos;
    if (name == "win") return TextCodePage::Windows;
    return std::nullopt;
}

std::string DecodeEscapeCode(const std::string& code) {
    std::string out;
    std::size_t i = 0;
    while (i < code.size()) {
        if (code[i] != '#') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int value = 0;
        // Digits are read only while the value is still at most 255. For "#300" the value reaches
        // 300 and stops, so no byte is added. Any digits left over are then skipped as ordinary
        // characters, as is a bare "#".
        while (j < code.size() && std::isdigit(static_cast<unsigned char>(code[j])) && value <= 255)
            value = value * 10 + (code[j++] - '0');
        if (j > i + 1 && value <= 255) out += static_cast<char>(value);
        i = j;
    }
    return out;
}

} // namespace srw

/*
 * Evaluates the amount of a @SUMP(...) cell and writes it in words in the form named after the
 * semicolon. The argument runs from after the first '(' to the character before the last, loses a
 * leading '=' and is split at the first ';'. The amount becomes text with two decimals and no
 * thousands separator. That text is returned as it stands when evaluation fails or the form is
 * unknown.
 */
#include "templates/SumpFunction.h"

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/NumberEvaluator.h"
#include "templates/NumberWords.h"

namespace srw {

std::string SumpInWords(std::string_view expression, NumberEvaluator& eval, const SumpSettings& settings) {
    // The text between the parenthesis after the name and the last character.
    std::string_view inside;
    if (auto open = expression.find('('); open != std::string_view::npos && expression.size() > open + 1)
        inside = expression.substr(open + 1, expression.size() - open - 2);
    std::string text = TrimBoth(inside);
    if (!text.empty() && text[0] == '=') text.erase(0, 1);
    const auto semicolon = text.find(';');
    const std::string amountExpr = text.substr(0, semicolon);
    const std::string form = semicolon == std::string::npos ? std::string() : text.substr(semicolon + 1);

    NumberFormat fmt = eval.Format();
    fmt.thousandsSeparator = '\0';
    const double value = eval.EvalNumber(amountExpr);
    const std::string amount = NormalizeNumber(NumberText(value, 2, fmt), fmt);
    if (eval.LastError()) return amount;

    const Lang lang = settings.wordsLang;
    if (form.empty()) return HryvniaInWords(amount, settings.style, lang);
    // Any form whose first byte is at most '8' is a layout number, read as digits up to the first
    // non-digit: "3x" gives 3 and "+" gives 0.
    if (static_cast<unsigned char>(form[0]) <= '8') {
        int style = 0;
        for (char c : form) {
            if (c < '0' || c > '9' || style > 100) break;
            style = style * 10 + (c - '0');
        }
        return HryvniaInWords(amount, style, lang);
    }
    if (form == "M" || form == "W") return NumberInWordsCapitalised(amount, form == "W", lang);
    if (form.size() == 3) return CurrencyInWords(amount, LoadCurrency(settings.valnamesFolder, form), lang, settings.style);
    return amount;
}

} // namespace srw

/*
 * Keeps the code typed so far, and adds a character to it only when the sheet still finds a row
 * starting with the longer text.
 */
#include "reports/OborotSearch.h"

#include "reports/OborotSheet.h"

namespace srw {

int OborotSearch::Type(const OborotSheet& sheet, std::string_view character) {
    if (character.empty()) return -1;
    const unsigned char first = static_cast<unsigned char>(character[0]);
    const std::string& sep = sheet.View().separator;
    // Only the first byte of the separator is compared.
    if (first <= ' ' || character == std::string_view(sep).substr(0, 1)) {
        text_.clear();
        return -1;
    }
    const std::string candidate = text_ + std::string(character);
    const int row = sheet.FindPrefix(candidate);
    if (row >= 0) text_ = candidate;
    return row;
}

} // namespace srw

/*
 * Looks up pages and fonts of a laid-out report and joins its text pages.
 */
#include "reports/print/PageModel.h"

namespace srw {

const Page& PageModel::PageAt(int number) const {
    // An out-of-range number gets a shared empty page, so callers can always take a reference.
    static const Page kEmpty;
    if (number < 1 || number > PageCount()) return kEmpty;
    return pages[static_cast<std::size_t>(number - 1)];
}

int PageModel::FontIndex(const PrintFont& font) {
    // This is a linear search, so an equal font returns the index it already has and the table
    // never holds duplicates.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) return static_cast<int>(i);
    fonts.push_back(font);
    return static_cast<int>(fonts.size() - 1);
}

const PrintFont& PageModel::Font(int index) const {
    static const PrintFont kDefault;
    // A bad index yields a default-constructed font instead of failing.
    if (index < 0 || index >= static_cast<int>(fonts.size())) return kDefault;
    return fonts[static_cast<std::size_t>(index)];
}

std::string PageModel::AllText() const {
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A form feed goes between pages, not after the last one.
        if (i > 0) out += '\f';
        out += pages[i].text;
    }
    return out;
}

} // namespace srw

#pragma once
// Incremental search of the turnover sheet by account code: each typed
// character is appended to the search text, and the first row whose code
// (separator taken out) begins with it is selected. A character that finds
// nothing is dropped, so the text always names a row; a blank or the
// separator starts a new search.

#include <string>
#include <string_view>

namespace srw {

class OborotSheet;

class OborotSearch {
public:
    // One typed character (UTF-8). Returns the row to select, or -1 when
    // the selection stays (nothing found, or the search was emptied).
    int Type(const OborotSheet& sheet, std::string_view character);
    void Reset() { text_.clear(); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace srw

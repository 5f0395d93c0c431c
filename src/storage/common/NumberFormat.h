#pragma once
// How numbers are shown: filled from the settings by the settings code and
// passed explicitly to the formatting routines (never process-wide state).

namespace srw {

struct NumberFormat {
    char decimalSeparator = '.';
    // '\0' for no grouping.
    char thousandsSeparator = ' ';
    int amountDecimals = 2;
    int quantityDecimals = 3;
    // Amounts (and quantities) below 1e-8 in magnitude are shown as blanks.
    bool zeroAsBlank = false;
};

} // namespace srw

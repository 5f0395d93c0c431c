#include "templates/RepFormat.h"

#include "ledger/Options.h"
#include "storage/common/NumberText.h"

namespace srw {

NumberFormat RepFormat::Numbers() const {
    NumberFormat fmt;
    fmt.decimalSeparator = decimalPoint;
    fmt.thousandsSeparator = thousandsSeparator;
    fmt.amountDecimals = decimals;
    fmt.zeroAsBlank = false;
    return fmt;
}

RepFormat MakeRepFormat(const Options& options) {
    RepFormat fmt;
    const NumberFormat numbers = options.Numbers();
    fmt.decimalSeparator = numbers.decimalSeparator;
    fmt.thousandsSeparator = numbers.thousandsSeparator;
    fmt.decimalPoint = numbers.decimalSeparator;
    // Templates start with the program's default display decimals; "%PREC"
    // alone returns to them.
    fmt.decimals = 2;
    const double step = options.SumStep();
    fmt.roundStep = step > 0 ? step : 0.01;
    return fmt;
}

std::string CellNumberText(double value, int decimals, char decimalPoint, bool grouped, char thousandsSeparator) {
    NumberFormat fmt;
    fmt.decimalSeparator = decimalPoint;
    // A separator equal to the decimal point would make the text unreadable
    // to every later NormalizeNumber; such a cell is written ungrouped.
    fmt.thousandsSeparator = grouped && thousandsSeparator != decimalPoint ? thousandsSeparator : '\0';
    fmt.zeroAsBlank = false;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    return NumberText(value, decimals, fmt);
}

std::string CellNumberText(double value, const RepFormat& fmt) {
    return CellNumberText(value, fmt.decimals, fmt.decimalPoint, fmt.thousands, fmt.thousandsSeparator);
}

} // namespace srw

#pragma once
// The progressive income tax scale of the setting `cfgTaxes`.
//
// Each line holds a threshold and a rate in percent separated by a space.
// The rate of a row applies from its threshold up to the next row's
// threshold; a closing row at 1 000 000 000 with the last rate (20 when
// there is no line) ends the scale. A line that cannot be read makes the
// whole scale that single closing row with the rate 20. Any number of rows
// is kept.

#include <string>
#include <vector>

namespace srw {

class IncomeTaxScale {
public:
    struct Row {
        double threshold;
        double rate;
    };

    explicit IncomeTaxScale(const std::vector<std::string>& lines);

    // 0 up to the first threshold; above it each band taxed at its rate.
    double Tax(double amount) const;
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

} // namespace srw

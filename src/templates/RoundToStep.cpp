/*
 * Rounds a value to a multiple of a step, sending halves away from zero within a 1e-9 tolerance,
 * and turns a count of decimals into such a step.
 */
#include "templates/RoundToStep.h"

#include <cmath>

namespace srw {

double RoundToStep(double v, double step) {
    if (!std::isfinite(v) || !std::isfinite(step) || step <= 0) return v;
    const double q = v / step;
    if (!std::isfinite(q)) return v;
    const double magnitude = std::fabs(q);
    const double whole = std::floor(magnitude);
    double rounded;
    // Example: a quotient of 2.5 or -2.5 gives 3, and copysign restores the sign, so -2.5 steps
    // gives -3.
    if (std::fabs(magnitude - whole - 0.5) < 1e-9)
        rounded = whole + 1;
    else
        rounded = std::floor(magnitude + 0.5);
    return std::copysign(rounded, v) * step;
}

double StepOfDigits(int digits) {
    if (digits < 0) digits = 0;
    if (digits > 15) digits = 15;
    return std::pow(10.0, -digits);
}

} // namespace srw

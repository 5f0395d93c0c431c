#pragma once
// Rounding of amounts to a step (0.01, 1, 0.5 ...).
//
// Halves go away from zero, and "a half" is recognised with a tolerance of
// 1e-9 of a step: 1234.565 / 0.01 is 123456.49999999999 in binary, which a
// plain round would send down although the accountant wrote a half.
//
// The step is always an argument. The settings' step is the default of a
// template run (RepFormat::roundStep), and a template's "%ROUND" changes
// only its own run.

namespace srw {

// v rounded to a multiple of `step`. A step that is not positive and
// finite, or a v that is not finite, gives v unchanged.
double RoundToStep(double v, double step);

// The step of `digits` decimals: 10^-digits (digits clamped to 0..15).
double StepOfDigits(int digits);

} // namespace srw

#pragma once
// Shortest text forms of floating-point numbers that read back as the same number in the
// number's own precision, always with a decimal point or an exponent:
// 1.0, 0.8, 100.0, 0.0001, 1e16, 1.5e-7, -0.0.
// Plain decimals are used while the number has at most 16 (double) or 13 (float) digits before
// the point and fewer than 5 (double) or 6 (float) zeros after it; otherwise d.ddde±x.

#include <string>

namespace scrivly::json {

// Precondition for both: the value is finite ("null" is returned otherwise).
std::string format_f64(double value);
std::string format_f32(float value);

}  // namespace scrivly::json

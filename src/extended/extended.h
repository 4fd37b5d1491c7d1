// Extended: the program's extended-precision arithmetic, the one header the
// other modules include.
//
// Reals are stored as 32-bit floats, but every intermediate result is held in
// a binary format with a 64-bit significand and a 15-bit exponent, each
// operation rounded to nearest with ties to even: the arithmetic of the x87
// 80-bit format, to the bit, NaN payloads and signs included
// (extended/format.h), for every result that is not below the format's
// normal range, which the program's results never are (arithmetic.h). The
// program does this arithmetic itself, in standard C++, so that every
// processor and compiler prints the same bytes: the format and its NaN rules
// (format.h), the one rounding (rounding.h), addition and multiplication
// (arithmetic.h), the conversions (conversions.h), and the decimal input
// (decimal.h, over the big integers of big.h, and short_decimal.h), all in
// rating::portable.
//
// rating::Extended is the type the program computes with, and the functions
// on it are those of rating::portable. Where the compiler's own extended
// type is this format (LDBL_MANT_DIG is 64) the processor does the
// arithmetic instead: Extended then wraps that type (extended/x87.h). Windows
// is left out, since its x87 unit may start at 53-bit precision, and the
// CMake option RATING_PORTABLE_EXTENDED forces the program's own arithmetic
// everywhere. rating::portable is built either way, and tested against the
// x87 unit where there is one.
#ifndef RATING_EXTENDED_EXTENDED_H_
#define RATING_EXTENDED_EXTENDED_H_

#include <cfloat>

#include "extended/arithmetic.h"
#include "extended/conversions.h"
#include "extended/decimal.h"
#include "extended/format.h"

#if LDBL_MANT_DIG == 64 && !defined(_WIN32) && !defined(RATING_PORTABLE_EXTENDED)
#include "extended/x87.h"
#else
namespace rating {
using portable::absolute;
using portable::add;
using portable::equal;
using portable::Extended;
using portable::extendedFromDecimal;
using portable::extendedFromFloat;
using portable::extendedFromInteger;
using portable::isInfinite;
using portable::isNaN;
using portable::lessThan;
using portable::multiply;
using portable::negate;
using portable::signBit;
using portable::subtract;
using portable::timesQuarter;
using portable::timesThreeQuarters;
using portable::toDouble;
using portable::toFloat;
using portable::truncateToInt32;
}  // namespace rating
#endif

#endif  // RATING_EXTENDED_EXTENDED_H_

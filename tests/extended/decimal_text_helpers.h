// Test helper: splits decimal text into the parts the extended arithmetic's
// decimal input takes.
#ifndef RATING_TESTS_EXTENDED_DECIMAL_TEXT_HELPERS_H_
#define RATING_TESTS_EXTENDED_DECIMAL_TEXT_HELPERS_H_

#include <cstdlib>
#include <string>
#include <string_view>

#include "extended/extended.h"

namespace rating::test {

// Splits text of the real rule's form (no white space, at least one digit).
// The parts are views into `text`.
inline DecimalText splitDecimal(const std::string& text) {
  DecimalText number;
  std::string_view rest = text;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    number.negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  std::size_t end = rest.find_first_not_of("0123456789");
  number.integerDigits = rest.substr(0, end);
  rest.remove_prefix(number.integerDigits.size());
  if (!rest.empty() && rest[0] == '.') {
    rest.remove_prefix(1);
    end = rest.find_first_not_of("0123456789");
    number.fractionDigits = rest.substr(0, end);
    rest.remove_prefix(number.fractionDigits.size());
  }
  if (!rest.empty()) number.exponent = std::atoll(std::string(rest.substr(1)).c_str());
  return number;
}

}  // namespace rating::test

#endif  // RATING_TESTS_EXTENDED_DECIMAL_TEXT_HELPERS_H_

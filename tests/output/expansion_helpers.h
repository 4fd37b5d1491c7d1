// Expanding templates and writing values into strings, in tests.
#ifndef RATING_TESTS_OUTPUT_EXPANSION_HELPERS_H_
#define RATING_TESTS_OUTPUT_EXPANSION_HELPERS_H_

#include <string>
#include <vector>

#include "output/directives.h"
#include "output/template_expansion.h"

namespace rating::test {

// The line expandTemplate makes of `lineTemplate` for `line`.
inline std::string expandLine(const LineTemplate& lineTemplate, const PlayerComparison& line,
                              const ColumnWidths& widths) {
  std::vector<TemplateItem> items = parseTemplate(lineTemplate);
  std::string text(lineRoom(items, widths), '\0');
  text.resize(expandTemplate(items, line, widths, text.data()));
  return text;
}

// The text valueText gives for `value`.
inline std::string valueString(const DirectiveValue& value) {
  ValueTextBuffer buffer;
  return std::string(valueText(value, buffer));
}

}  // namespace rating::test

#endif  // RATING_TESTS_OUTPUT_EXPANSION_HELPERS_H_

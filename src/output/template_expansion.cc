#include "output/template_expansion.h"

#include "output/directives.h"

namespace rating {

void expandTemplate(const LineTemplate& lineTemplate, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line) {
  line.clear();
  for (std::size_t i = 0; i < lineTemplate.size(); ++i) {
    char c = lineTemplate[i];
    if (c != '%' || i + 1 == lineTemplate.size() || !isDirective(lineTemplate[i + 1])) {
      line.push_back(c);
      continue;
    }
    char sign = lineTemplate[++i];
    std::size_t start = line.size();
    if (!appendDirectiveValue(sign, comparison, line)) continue;
    std::size_t width = static_cast<std::size_t>(directiveWidth(widths, sign));
    std::size_t length = line.size() - start;
    if (length > width) {
      line.resize(start + width);  // keeps the first bytes, as a fixed column must
    } else if (isLeftAligned(sign)) {
      line.append(width - length, ' ');
    } else {
      line.insert(start, width - length, ' ');
    }
  }
}

}  // namespace rating

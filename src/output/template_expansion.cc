#include "output/template_expansion.h"

#include "output/directives.h"

namespace rating {

std::vector<TemplateItem> parseTemplate(const LineTemplate& lineTemplate) {
  std::vector<TemplateItem> items;
  std::string_view text = lineTemplate;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size() || !isDirective(text[i + 1])) continue;
    if (i > runStart) items.push_back({text.substr(runStart, i - runStart), '\0'});
    items.push_back({{}, text[i + 1]});
    runStart = ++i + 1;
  }
  if (runStart < text.size()) items.push_back({text.substr(runStart), '\0'});
  return items;
}

void expandTemplate(const std::vector<TemplateItem>& items, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line) {
  line.clear();
  for (const TemplateItem& item : items) {
    if (item.sign == '\0') {
      line.append(item.literal);
      continue;
    }
    DirectiveValue value = directiveValue(item.sign, comparison);
    if (value.kind == DirectiveValue::none) continue;  // no value: no room taken
    std::size_t start = line.size();
    appendValue(value, line);
    std::size_t width = static_cast<std::size_t>(widths.*directiveWidth(item.sign));
    std::size_t length = line.size() - start;
    if (length > width) {
      line.resize(start + width);  // keeps the first bytes, as a fixed column must
    } else if (isLeftAligned(item.sign)) {
      line.append(width - length, ' ');
    } else {
      line.insert(start, width - length, ' ');
    }
  }
}

void expandTemplate(const LineTemplate& lineTemplate, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line) {
  expandTemplate(parseTemplate(lineTemplate), comparison, widths, line);
}

}  // namespace rating

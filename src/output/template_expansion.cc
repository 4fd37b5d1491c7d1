#include "output/template_expansion.h"

#include <cstring>

namespace rating {

std::vector<TemplateItem> parseTemplate(const LineTemplate& lineTemplate) {
  std::vector<TemplateItem> items;
  std::string_view text = lineTemplate;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) continue;
    const Directive* directive = findDirective(text[i + 1]);
    if (!directive) continue;
    if (i > runStart) items.push_back({text.substr(runStart, i - runStart), nullptr});
    items.push_back({{}, directive});
    runStart = ++i + 1;
  }
  if (runStart < text.size()) items.push_back({text.substr(runStart), nullptr});
  return items;
}

namespace {

// Lines are made of short pieces: a few digits, a few blanks, a name. Pieces
// of up to kBlock bytes are moved as one fixed-size block, which the compiler
// turns into a couple of register moves instead of a library call; the
// block may run past the piece: past a number's text into the slack of its
// buffer, past the line into the room lineRoom adds. With a memcpy and a
// memset of each piece's own length, players-1k takes 5,833,130 instructions
// against 5,605,604 (4.1% more; `BENCH_ONLY=players-1k make bench`).
constexpr std::size_t kBlock = kValueTextSlack;
constexpr char kBlanks[kBlock + 1] = "                ";

char* putBlanks(char* p, std::size_t n) {
  if (n <= kBlock) {
    std::memcpy(p, kBlanks, kBlock);
  } else {
    std::memset(p, ' ', n);
  }
  return p + n;
}

// `text` must be readable for kBlock bytes when `padded` is true.
char* putText(char* p, std::string_view text, bool padded) {
  if (padded && text.size() <= kBlock) {
    std::memcpy(p, text.data(), kBlock);
  } else if (!text.empty()) {  // an empty text may point nowhere
    std::memcpy(p, text.data(), text.size());
  }
  return p + text.size();
}

}  // namespace

std::size_t lineRoom(const std::vector<TemplateItem>& items, const ColumnWidths& widths) {
  std::size_t length = kBlock;
  for (const TemplateItem& item : items) {
    length += item.directive ? static_cast<std::size_t>(widths.*item.directive->width)
                             : item.literal.size();
  }
  return length;
}

std::size_t expandTemplate(const std::vector<TemplateItem>& items,
                           const PlayerComparison& comparison, const ColumnWidths& widths,
                           char* out) {
  // Every line of a table goes through here: the bytes are placed directly,
  // with no intermediate strings.
  char* p = out;
  ValueTextBuffer buffer;
  for (const TemplateItem& item : items) {
    if (!item.directive) {
      p = putText(p, item.literal, false);
      continue;
    }
    const Directive& directive = *item.directive;
    DirectiveValue value = directiveValue(directive, comparison);
    if (value.kind == DirectiveValue::none) continue;  // no value: no room taken
    std::string_view text = valueText(value, buffer);
    // Numbers lie in the buffer, with room after them.
    bool padded = value.kind != DirectiveValue::text;
    std::size_t width = static_cast<std::size_t>(widths.*directive.width);
    if (text.size() >= width) {
      p = putText(p, text.substr(0, width), padded);  // the first bytes, as a fixed column must
    } else if (directive.alignment == Alignment::left) {
      p = putText(p, text, padded);
      p = putBlanks(p, width - text.size());
    } else {
      p = putBlanks(p, width - text.size());
      p = putText(p, text, padded);
    }
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace rating

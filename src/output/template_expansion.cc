#include "output/template_expansion.h"

#include <array>
#include <bit>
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

// `text` in a column of `width` on the side `alignment` names, cut to its
// first bytes where it is wider.
char* putColumn(char* p, std::string_view text, bool padded, std::size_t width,
                Alignment alignment) {
  if (text.size() >= width) return putText(p, text.substr(0, width), padded);
  if (alignment == Alignment::left) return putBlanks(putText(p, text, padded), width - text.size());
  return putText(putBlanks(p, width - text.size()), text, padded);
}

// "00" to "99", for writing digits two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The number of decimal digits of `magnitude`, without a loop: from its
// bit length, a first guess that is right or one short.
int digitCount(std::uint32_t magnitude) {
  magnitude |= 1;  // 0 has one digit; no other count changes
  static constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
  int guess = (std::bit_width(magnitude) * 1233) >> 12;  // 1233 / 4096 is about log10(2)
  return guess + (magnitude >= kPowers[guess] ? 1 : 0);
}

// An integer in its column, its digits written in place: its length is
// known first, so its digits are written where they go, two at a time from
// the last, and no text of it is made elsewhere and copied. With
// std::to_chars writing them in place instead, players-1k takes 5,608,050
// instructions against 5,516,060 (1.7% more; `BENCH_ONLY=players-1k make
// bench`).
char* putInteger(char* p, std::int32_t value, const TemplateStep& step) {
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) magnitude = 0u - magnitude;
  std::size_t length = static_cast<std::size_t>(digitCount(magnitude)) + (value < 0 ? 1 : 0);
  std::size_t width = step.length;
  if (length > width) {  // cut to its first bytes, as a fixed column must
    ValueTextBuffer buffer;
    DirectiveValue whole{DirectiveValue::integer, value, 0, {}};
    return putText(p, valueText(whole, buffer).substr(0, width), true);
  }
  char* first = p;
  if (step.alignment == Alignment::right) first = putBlanks(p, width - length);
  char* q = first + length;
  if (step.alignment == Alignment::left) putBlanks(q, width - length);
  for (; magnitude >= 10; magnitude /= 100) {
    q -= 2;
    std::memcpy(q, &kDigitPairs[2 * (magnitude % 100)], 2);
  }
  if (q != first + (value < 0 ? 1 : 0)) *--q = static_cast<char>('0' + magnitude);
  if (value < 0) *first = '-';
  return p + width;
}

char* putStep(char* p, const TemplateStep& step, const PlayerComparison& line) {
  DirectiveValue value = sourceValue(line.departed ? step.departed : step.continuing, line);
  switch (value.kind) {
    case DirectiveValue::integer:
      return putInteger(p, value.integerValue, step);
    case DirectiveValue::oneDecimal: {
      ValueTextBuffer buffer;  // numbers lie in the buffer, with room after them
      return putColumn(p, valueText(value, buffer), true, step.length, step.alignment);
    }
    case DirectiveValue::text:
      return putColumn(p, value.textValue, false, step.length, step.alignment);
    case DirectiveValue::none:
      break;
  }
  return p;  // no value: no room taken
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

CompiledTemplate compileTemplate(const std::vector<TemplateItem>& items,
                                 const ColumnWidths& widths) {
  CompiledTemplate compiled;
  compiled.room = lineRoom(items, widths);
  // All the room at once, so that the steps' pointers into it stay good.
  compiled.literals.reserve(compiled.room);
  for (const TemplateItem& item : items) {
    TemplateStep step;
    if (item.directive) {
      const Directive& d = *item.directive;
      step = {nullptr, static_cast<std::uint32_t>(widths.*d.width), d.continuing, d.departed,
              d.alignment};
    } else {
      step.literal = compiled.literals.data() + compiled.literals.size();
      step.length = static_cast<std::uint32_t>(item.literal.size());
      compiled.literals += item.literal;
    }
    compiled.steps.push_back(step);
  }
  // The slack of the block copies. Copying each literal run by its own
  // length instead, players-1k takes 5,657,049 instructions against
  // 5,516,060 (2.6% more; `BENCH_ONLY=players-1k make bench`).
  compiled.literals.append(kBlock, ' ');
  return compiled;
}

std::size_t runTemplate(const CompiledTemplate& compiled, const PlayerComparison& comparison,
                        char* out) {
  // Every line of a table goes through here: the bytes are placed directly,
  // with no intermediate strings.
  char* p = out;
  for (const TemplateStep& step : compiled.steps) {
    p = step.literal ? putText(p, {step.literal, step.length}, true) : putStep(p, step, comparison);
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t expandTemplate(const std::vector<TemplateItem>& items,
                           const PlayerComparison& comparison, const ColumnWidths& widths,
                           char* out) {
  return runTemplate(compileTemplate(items, widths), comparison, out);
}

}  // namespace rating

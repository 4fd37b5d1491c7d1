#include "output/column_widths.h"

#include <algorithm>
#include <limits>
#include <string>

#include "output/directives.h"
#include "output/template_expansion.h"

namespace rating {
namespace {

int digitClass(float v) {
  if (v > 99999) return 6;
  if (v > 9999) return 5;
  if (v > 999) return 4;
  if (v > 99) return 3;
  if (v > 9) return 2;
  return 1;
}

int smallClass(std::uint64_t magnitude) {
  if (magnitude > 99) return 3;
  if (magnitude > 9) return 2;
  return 1;
}

// A negative column7 counts as a large unsigned number and so takes class 3.
std::uint32_t asUnsigned(std::int32_t v) { return static_cast<std::uint32_t>(v); }

void raise(int& width, int atLeast) { width = std::max(width, atLeast); }

}  // namespace

void measurePlayerCount(ColumnWidths& widths, std::int32_t playerCount) {
  widths.placeWidth = playerCount > 99 ? 3 : playerCount > 9 ? 2 : 1;
}

void measurePlayer(ColumnWidths& widths, const PlayerRecord& record) {
  if (record.column1 > 9) widths.column1Width = 2;
  if (record.column2 > 9) widths.column2Width = 2;
  if (record.column3 > 9) widths.column3Width = 2;
  if (record.column4 > 9) widths.column4Width = 2;
  raise(widths.nameWidth, static_cast<int>(std::min<std::size_t>(record.name.size(), 1 << 30)));
  raise(widths.column5Width, digitClass(record.column5));
  raise(widths.column6Width, digitClass(record.column6));
  raise(widths.weightedWidth, digitClass(record.weighted));
  widths.column5ChangeWidth = widths.column5Width + 1;
  widths.column6ChangeWidth = widths.column6Width + 1;
  widths.weightedChangeWidth = widths.weightedWidth + 1;
  raise(widths.column7Width, smallClass(asUnsigned(record.column7)));
  raise(widths.column7ChangeWidth, widths.column7Width);
}

void measureColumn7Changes(ColumnWidths& widths, const std::vector<PlayerRecord>& newPlayers,
                           const std::vector<PlayerRecord>& oldPlayers,
                           const std::vector<std::int32_t>& namesakes) {
  for (std::size_t i = 0; i < newPlayers.size(); ++i) {
    if (namesakes[i] < 0) continue;
    const PlayerRecord& now = newPlayers[i];
    const PlayerRecord& before = oldPlayers[static_cast<std::size_t>(namesakes[i])];
    std::int64_t d = static_cast<std::int64_t>(now.column7) - before.column7;
    int width = smallClass(static_cast<std::uint64_t>(d < 0 ? -d : d));
    if (asUnsigned(now.column7) < asUnsigned(before.column7)) ++width;
    raise(widths.column7ChangeWidth, width);
  }
}

void fitColumnsToTable(ColumnWidths& widths, const LineTemplate& lineTemplate,
                       StandingsCursor table) {
  // Each directive of the template is measured once per line. The longest
  // integer text of a column is that of its lowest or its highest value, so
  // integers only move those two bounds and are written out at the end.
  struct Extent {
    char sign;
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    std::size_t longest = 0;  // of the texts that are not integers
  };
  std::vector<Extent> extents;
  for (const TemplateItem& item : parseTemplate(lineTemplate)) {
    if (item.sign == '\0') continue;
    auto sameSign = [&](const Extent& e) { return e.sign == item.sign; };
    if (std::none_of(extents.begin(), extents.end(), sameSign)) extents.push_back({item.sign});
  }
  if (extents.empty()) return;
  while (std::optional<PlayerComparison> line = nextComparison(table)) {
    for (Extent& e : extents) {
      DirectiveValue value = directiveValue(e.sign, *line);
      if (value.kind == DirectiveValue::integer) {
        e.low = std::min(e.low, value.integerValue);
        e.high = std::max(e.high, value.integerValue);
      } else if (value.kind != DirectiveValue::none) {
        e.longest = std::max(e.longest, valueLength(value));
      }
    }
  }
  for (const Extent& e : extents) {
    std::size_t longest = e.longest;
    if (e.low <= e.high) {
      for (std::int32_t bound : {e.low, e.high}) {
        longest = std::max(longest, valueLength({DirectiveValue::integer, bound, 0, {}}));
      }
    }
    raise(widths.*directiveWidth(e.sign),
          static_cast<int>(std::min<std::size_t>(longest, 1 << 30)));
  }
}

}  // namespace rating

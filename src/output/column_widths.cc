#include "output/column_widths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "output/directives.h"
#include "output/template_expansion.h"
#include "port/hints.h"

namespace rating {
namespace {

using port::kPrefetchAhead;
using port::kPrefetchFrom;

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

// The place width, from the later report's player count.
void measurePlayerCount(ColumnWidths& widths, std::int32_t playerCount) {
  widths.placeWidth = playerCount > 99 ? 3 : playerCount > 9 ? 2 : 1;
}

// Raises the widths by one record of the later report, named `name`.
void measurePlayer(ColumnWidths& widths, const LaterRecord& record, std::string_view name) {
  if (record.column1 > 9) widths.column1Width = 2;
  if (record.column2 > 9) widths.column2Width = 2;
  if (record.column3 > 9) widths.column3Width = 2;
  if (record.column4 > 9) widths.column4Width = 2;
  raise(widths.nameWidth, static_cast<int>(std::min<std::size_t>(name.size(), 1 << 30)));
  raise(widths.column5Width, digitClass(record.column5));
  raise(widths.column6Width, digitClass(record.column6));
  raise(widths.weightedWidth, digitClass(weightedOf(record.column5, record.column6)));
  widths.column5ChangeWidth = widths.column5Width + 1;
  widths.column6ChangeWidth = widths.column6Width + 1;
  widths.weightedChangeWidth = widths.weightedWidth + 1;
  raise(widths.column7Width, smallClass(asUnsigned(record.column7)));
  raise(widths.column7ChangeWidth, widths.column7Width);
}

// Raises the column7 change width by the change of a later record against
// an earlier one.
void measureColumn7Change(ColumnWidths& widths, const LaterRecord& now,
                          const EarlierRecord& before) {
  std::int64_t d = static_cast<std::int64_t>(now.column7) - before.column7;
  int width = smallClass(static_cast<std::uint64_t>(d < 0 ? -d : d));
  if (asUnsigned(now.column7) < asUnsigned(before.column7)) ++width;
  raise(widths.column7ChangeWidth, width);
}

// The values one directive takes over the lines of a table, as far as the
// longest of their texts needs them. The longest integer text of a column is
// that of its lowest or its highest value, so integers only move those two
// bounds and are written out at the end. Writing out every integer instead,
// players-1k takes 5,909,630 instructions against 5,605,604 (5.4% more;
// `BENCH_ONLY=players-1k make bench`).
//
// The same holds for the reals written with one decimal, by sign: the text
// of a finite value whose sign bit is clear grows with the value, and that of
// one whose sign bit is set (-0.0 included) with its magnitude. So they too
// only move two bounds, and only infinities and NaNs, whose texts are words,
// are written out as they come. Writing out every real as well, players-1k
// takes 5,733,739 instructions against 5,605,604 (2.3% more).
struct Extent {
  const Directive* directive;
  std::int32_t low = std::numeric_limits<std::int32_t>::max();
  std::int32_t high = std::numeric_limits<std::int32_t>::min();
  double highestClear = -1;  // of the finite reals whose sign bit is clear
  double lowestSet = 1;      // of the finite reals whose sign bit is set
  std::size_t longest = 0;   // of the texts written out as they came
};

void extend(Extent& e, const DirectiveValue& value) {
  if (value.kind == DirectiveValue::integer) {
    e.low = std::min(e.low, value.integerValue);
    e.high = std::max(e.high, value.integerValue);
  } else if (value.kind == DirectiveValue::oneDecimal && std::isfinite(value.realValue)) {
    if (std::signbit(value.realValue)) {
      e.lowestSet = std::min(e.lowestSet, value.realValue);
    } else {
      e.highestClear = std::max(e.highestClear, value.realValue);
    }
  } else if (value.kind != DirectiveValue::none) {
    e.longest = std::max(e.longest, valueLength(value));
  }
}

std::size_t longestText(const Extent& e) {
  std::size_t longest = e.longest;
  if (e.low <= e.high) {
    for (std::int32_t bound : {e.low, e.high}) {
      longest = std::max(longest, valueLength({DirectiveValue::integer, bound, 0, {}}));
    }
  }
  for (double bound : {e.highestClear, e.lowestSet}) {
    if (bound != -1 && bound != 1)  // a bound that some value moved
      longest = std::max(longest, valueLength({DirectiveValue::oneDecimal, 0, bound, {}}));
  }
  return longest;
}

// The extents of the directives `lineTemplate` prints, each once.
std::vector<Extent> templateExtents(const LineTemplate& lineTemplate) {
  std::vector<Extent> extents;
  for (const TemplateItem& item : parseTemplate(lineTemplate)) {
    if (!item.directive) continue;
    auto same = [&](const Extent& e) { return e.directive == item.directive; };
    if (std::none_of(extents.begin(), extents.end(), same)) extents.push_back({item.directive});
  }
  return extents;
}

// The places come from the table's place ranges, not from the lines.
bool isPlace(ValueSource source) {
  return source == ValueSource::newPlace || source == ValueSource::oldPlace;
}

// Moves the extents by the values the directives take on `line`, places
// left out.
void extendByLine(std::vector<Extent>& extents, const PlayerComparison& line) {
  for (Extent& e : extents) {
    ValueSource source = line.departed ? e.directive->departed : e.directive->continuing;
    if (!isPlace(source)) extend(e, sourceValue(source, line));
  }
}

// Moves the extents of the place directives by the table's place ranges:
// the lowest and the highest place of each kind bound the texts of all.
void extendByPlaces(std::vector<Extent>& extents, const StandingsTable& table) {
  for (Extent& e : extents) {
    for (ValueSource source : {e.directive->continuing, e.directive->departed}) {
      if (!isPlace(source)) continue;
      const PlaceRange& range = source == ValueSource::newPlace ? table.newPlaces : table.oldPlaces;
      if (range.low > range.high) continue;  // no line shows such a place
      extend(e, {DirectiveValue::integer, range.low, 0, {}});
      extend(e, {DirectiveValue::integer, range.high, 0, {}});
    }
  }
}

// Moves the extents by every departed line, walking the earlier rows in row
// order, where they lie.
void extendByDeparted(std::vector<Extent>& extents, const StandingsTable& table) {
  const EarlierReport& oldReport = *table.oldReport;
  for (std::size_t row = 0; row < oldReport.players.size(); ++row) {
    if (!table.departedRow[row]) continue;
    PlayerComparison line;
    line.departed = true;
    line.name = nameAt(oldReport.names, row);
    line.oldRecord = &oldReport.players[row];
    extendByLine(extents, line);
  }
}

void raiseToExtents(ColumnWidths& widths, const std::vector<Extent>& extents) {
  for (const Extent& e : extents) {
    raise(widths.*e.directive->width,
          static_cast<int>(std::min<std::size_t>(longestText(e), 1 << 30)));
  }
}

// One later row: the base widths from its record and its first namesake in
// row order, and the extents from its line, if it has one. On the line the
// record's partner is the earlier record the table pairs it with.
void measureLaterRow(ColumnWidths& widths, std::vector<Extent>& extents,
                     const StandingsTable& table, std::size_t row) {
  const LaterReport& newReport = *table.newReport;
  const std::vector<EarlierRecord>& oldRecords = table.oldReport->players;
  const LaterRecord& record = newReport.players[row];
  std::string_view name = nameAt(newReport.names, row);
  measurePlayer(widths, record, name);
  std::int32_t namesake = table.namesakeRow[row];
  if (namesake >= 0)
    measureColumn7Change(widths, record, oldRecords[static_cast<std::size_t>(namesake)]);
  std::int32_t partner = table.partnerRowOfRow[row];
  if (partner < 0 || extents.empty()) return;
  PlayerComparison line;
  line.name = name;
  line.newRecord = &record;
  line.oldRecord = &oldRecords[static_cast<std::size_t>(partner)];
  extendByLine(extents, line);
}

}  // namespace

ColumnWidths measureColumns(const StandingsTable& table, const LineTemplate& lineTemplate) {
  const LaterReport& newReport = *table.newReport;
  const std::vector<EarlierRecord>& oldRecords = table.oldReport->players;
  ColumnWidths widths;
  // placeWidth: the later report's player count.
  measurePlayerCount(widths, newReport.playerCount);
  // Every width the template prints, columnSumWidth and columnSumChangeWidth
  // included, is widened to the longest text its directives take on any
  // line of the table. No walk goes in rank order: the values of a
  // continuing line come from its later record and the partner the table
  // gives it, by later row; those of a departed line from its earlier
  // record, by earlier row; the places from the table's place ranges.
  std::vector<Extent> extents = templateExtents(lineTemplate);
  // In one walk over the later rows, in row order, where they lie:
  // nameWidth, column1Width .. column4Width, column5Width, column6Width,
  // weightedWidth and their change widths, column7Width from every later
  // record, those that get no line included; column7ChangeWidth from the
  // change of each later record against its first earlier namesake in row
  // order, which is not always the partner of its line. Widths only grow,
  // so the order of the records does not matter.
  // The namesakes and partners lie all over the earlier records: those
  // kPrefetchAhead rows on are asked for now, on a list too large to stay
  // in the cache. On players-1m the run takes 0.74 s of processor time with
  // it against 0.86 s without (medians of 7 alternate runs; bench/run_bench.py
  // with BENCH_BEFORE=a build without, BENCH_ONLY=players-1m).
  bool ask = newReport.players.size() >= kPrefetchFrom;
  for (std::size_t row = 0; row < newReport.players.size(); ++row) {
    if (ask && row + kPrefetchAhead < newReport.players.size()) {
      std::int32_t namesake = table.namesakeRow[row + kPrefetchAhead];
      std::int32_t partner = table.partnerRowOfRow[row + kPrefetchAhead];
      if (namesake >= 0) RATING_PREFETCH(&oldRecords[static_cast<std::size_t>(namesake)]);
      if (partner >= 0 && partner != namesake)
        RATING_PREFETCH(&oldRecords[static_cast<std::size_t>(partner)]);
    }
    measureLaterRow(widths, extents, table, row);
  }
  if (!extents.empty()) {
    extendByDeparted(extents, table);
    extendByPlaces(extents, table);
    raiseToExtents(widths, extents);
  }
  return widths;
}

}  // namespace rating

// The printing width of every column of the rating table.
//
// The widths start small and only grow. The base widths come from the later
// report: its player count sets the place column, its records the name and
// value columns, and the players it shares with the earlier report the
// column7 change. Real columns take the class of their largest value (1 up
// to 6 digits, compared as reals: 9.0 needs 1, 9.5 needs 2), the first four
// columns 1 or 2, column7 and the places 1 to 3; each change column is one
// wider than its value column, for the sign.
//
// fitColumnsToTable then widens any column to the widest text it prints on
// any line of the table, so no printed value is ever cut. Where every value
// fits its base width, the widths stay as they were.
#ifndef RATING_OUTPUT_COLUMN_WIDTHS_H_
#define RATING_OUTPUT_COLUMN_WIDTHS_H_

#include <cstdint>
#include <vector>

#include "io/config.h"
#include "report/player_rows.h"
#include "report/report_reader.h"
#include "standings/comparison.h"

namespace rating {

struct ColumnWidths {
  int nameWidth = 0;
  int placeWidth = 1;
  int column1Width = 1, column2Width = 1, column3Width = 1, column4Width = 1;
  int column5Width = 1, column6Width = 1, weightedWidth = 1;
  int column5ChangeWidth = 2, column6ChangeWidth = 2, weightedChangeWidth = 2;
  int column7Width = 1;
  int column7ChangeWidth = 1;
  int columnSumWidth = 4;        // %T, "%4.1f"
  int columnSumChangeWidth = 3;  // %t, "%3.1f"
};

// Sets the place width from the later report's player count.
void measurePlayerCount(ColumnWidths& widths, std::int32_t playerCount);

// Raises the widths by one record of the later report.
void measurePlayer(ColumnWidths& widths, const PlayerRecord& record);

// Raises the column7 change width by the change of each later player (row
// order) against the first earlier record of its name (row order), as
// `namesakes` gives it (pairByName before either list is ranked).
void measureColumn7Changes(ColumnWidths& widths, const std::vector<PlayerRecord>& newPlayers,
                           const std::vector<PlayerRecord>& oldPlayers,
                           const std::vector<std::int32_t>& namesakes);

// Widens every column that `lineTemplate` prints to the widest text it takes
// on any line of `table`, which is walked from where it stands to its end.
void fitColumnsToTable(ColumnWidths& widths, const LineTemplate& lineTemplate,
                       StandingsCursor table);

}  // namespace rating

#endif  // RATING_OUTPUT_COLUMN_WIDTHS_H_

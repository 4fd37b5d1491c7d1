// The printing width of every column of the rating table, gathered in one
// step once both reports are read and their table is made.
//
// The widths start small and only grow. The base widths come from the later
// report: its player count sets the place column, its records (every one,
// those that get no line included) the name and value columns, and the first
// earlier namesake in row order of each later player the column7 change. Real
// columns take the class of their largest value (1 up to 6 digits, compared
// as reals: 9.0 needs 1, 9.5 needs 2), the first four columns 1 or 2,
// column7 and the places 1 to 3; each change column is one wider than its
// value column, for the sign.
//
// Then every column the template prints is widened to the widest text it
// takes on any line of the table, so no printed value is ever cut. Where
// every value fits its base width, the widths stay as they were.
//
// Which directive prints in which column is told by the directive table
// (directives.h).
#ifndef RATING_OUTPUT_COLUMN_WIDTHS_H_
#define RATING_OUTPUT_COLUMN_WIDTHS_H_

#include "io/config.h"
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
  int columnSumWidth = 4;        // "%4.1f"
  int columnSumChangeWidth = 3;  // "%3.1f"
};

// The widths of `table`, for `lineTemplate`. The table's reports give the
// base widths; the template's directives, on every line of the table, the
// widening. Walks the later report's rows once and the earlier report's
// rows once, both in row order; never the table's lines in rank order.
ColumnWidths measureColumns(const StandingsTable& table, const LineTemplate& lineTemplate);

}  // namespace rating

#endif  // RATING_OUTPUT_COLUMN_WIDTHS_H_

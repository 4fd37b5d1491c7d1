// The content of rating.txt.
//
// In this order, with nothing between: the template text with no line end;
// the header "Изменения с <turn> хода" in code page 866 with the earlier
// report's turn, and CR LF; a separator of 75 "=" and CR LF; one line per
// continuing player followed by CR LF; one line per departed player followed
// by "R.I.P." and CR LF.
#ifndef RATING_OUTPUT_RATING_FILE_H_
#define RATING_OUTPUT_RATING_FILE_H_

#include <cstdint>

#include "io/config.h"
#include "io/file_system.h"
#include "output/column_widths.h"
#include "standings/comparison.h"

namespace rating {

inline constexpr char kRatingFileName[] = "rating.txt";

// Writes the whole content to `out`, the lines of `table` one at a time, in
// table order. Write failures are left for commitOutputFile to report.
void writeRatingFile(const LineTemplate& lineTemplate, std::int32_t oldTurn,
                     const ColumnWidths& widths, const StandingsTable& table, OutputFile& out);

}  // namespace rating

#endif  // RATING_OUTPUT_RATING_FILE_H_

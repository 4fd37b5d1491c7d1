/*
 * Checks that parsePlayerRow splits one report row into a name and seven values, and that
 * computeDerivedValues fills the weighted value and rating from them. Floats are compared bit for
 * bit, so each expectation is the float the parser must produce, not the decimal written in the
 * row.
 */
#include "report/player_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/line_reader.h"

namespace rating {
namespace {

TEST(PlayerRows, DerivedValuesOfTheVegaRowAreExact) {
  PlayerRecord r = parsePlayerRow("Vega  12.5  3.0  1.75  2.25  1543.2  876.4  14");
  computeDerivedValues(r);
  EXPECT_EQ(r.name, "Vega");
  EXPECT_EQ(r.column1, 12.5f);
  EXPECT_EQ(r.column2, 3.0f);
  EXPECT_EQ(r.column3, 1.75f);
  EXPECT_EQ(r.column4, 2.25f);
  // 1543.2 has no exact float, so the nearest one, 1543.199951171875, is spelled out for
  // EXPECT_EQ.
  EXPECT_EQ(r.column5, 1543.199951171875f);
  EXPECT_EQ(r.column6, 876.4000244140625f);
  EXPECT_EQ(r.column7, 14);
  // 1043.1 equals 876.4 * 0.75 + 1543.2 * 0.25, that is 657.3 + 385.8: column6 and column5 in the
  // weighting the comparison test gives for newWeighted.
  EXPECT_EQ(r.weighted, 1043.0999755859375f);
  // 5085.11 equals the weighted value times 4.875, and 4.875 is 19.5 / 4, the mean of the first
  // four columns.
  EXPECT_EQ(r.rating, 5085.1123046875f);
}

// In these cases the name runs from the first byte, whatever it is, to the next space or tab. A
// leading blank therefore joins the name, and a name with a space in it pushes every value one
// column on. A token with no number in it gives 0.
TEST(PlayerRows, ScansNameAndSevenValues) {
  struct Case {
    std::string_view row;
    std::string name;
    float columns[6];
    // column7 is read as a 32-bit integer, so "14.9" gives 14. Missing values stay 0, and tokens
    // beyond the seventh are ignored.
    std::int32_t column7;
  } cases[] = {
      {"Vega\t12.5 \t 3 \t\t1.75   2.25\t1543.2 \t \t876.4\t 14",
       "Vega",
       {12.5f, 3, 1.75f, 2.25f, 1543.2f, 876.4f},
       14},
      {" Vega  12.5  3.0  1.75  2.25  1543.2  876.4  14",
       " Vega",
       {12.5f, 3, 1.75f, 2.25f, 1543.2f, 876.4f},
       14},
      {"  Vega  12.5  3.0  1.75  2.25  1543.2  876.4  14",
       " ",
       {0, 12.5f, 3, 1.75f, 2.25f, 1543.2f},
       876},
      {"Red Star  1  2  3  4  5  6  7", "Red", {0, 1, 2, 3, 4, 5}, 6},
      {"Ko  12,5  -  3  4  5  6  14.9", "Ko", {12, 0, 3, 4, 5, 6}, 14},
      {"Ko  1  2  3  4  5  6  -7  99  100", "Ko", {1, 2, 3, 4, 5, 6}, -7},
      {"Ko  1  2", "Ko", {1, 2, 0, 0, 0, 0}, 0},
      {"Lonely", "Lonely", {0, 0, 0, 0, 0, 0}, 0},
      {"Ko   ", "Ko", {0, 0, 0, 0, 0, 0}, 0},
      {"", "", {0, 0, 0, 0, 0, 0}, 0},
      // Where a number ends, the rest of its token is passed over, up to the
      // next blank only.
      {"Ko  1x  2,5  3e  4e+  5.5.5  6-1  +12abc", "Ko", {1, 2, 3, 4, 5.5f, 6}, 12},
      {"Ko  1\v2  3\r  4  5  6  7  8", "Ko", {1, 3, 4, 5, 6, 7}, 8},
      {"Ko  \v1  \r2  3  4  5  6  \f-42x", "Ko", {1, 2, 3, 4, 5, 6}, -42},
      {"Ko  -x  +.  .e5  .5  -0  1e-1  -", "Ko", {0, 0, 0, 0.5f, -0.0f, 0.1f}, 0},
      {"Ko \t1\t \t 2                                        3  4  5  6  7",
       "Ko",
       {1, 2, 3, 4, 5, 6},
       7},
      {"Ko 1 2 3 4 5 6 7", "Ko", {1, 2, 3, 4, 5, 6}, 7},
      {"Ko  1  2  3  4  5  6", "Ko", {1, 2, 3, 4, 5, 6}, 0},
      {"Ko  1  2  3  4  5  6\t \t", "Ko", {1, 2, 3, 4, 5, 6}, 0},
      {"Ko  1  2  3  4  5", "Ko", {1, 2, 3, 4, 5, 0}, 0},
      {"Ko\t", "Ko", {0, 0, 0, 0, 0, 0}, 0},
  };
  // Vertical tab, carriage return and form feed do not split tokens, as "1\v2" shows, yet a number
  // may follow them, as in "\f-42x".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    PlayerRecord r = parsePlayerRow(c.row);
    EXPECT_EQ(r.name, c.name);
    const float got[6] = {r.column1, r.column2, r.column3, r.column4, r.column5, r.column6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.columns[i]) << "column" << i + 1;
    EXPECT_EQ(r.column7, c.column7);
  }
}

TEST(PlayerRows, ARowLongerThanALineIsScannedWhole) {
  // Rows are scanned in a padded copy, which for a row of more than 255
  // bytes is not the one on the stack: its name, blanks and values beyond
  // byte 255 are all read.
  const std::string longName(300, 'N');
  const std::string blanks(300, ' ');
  struct Case {
    std::string row;
    std::string name;
    float columns[6];
    // In the last case, 280 nines exceed the int32 range, so column7 saturates at 2147483647
    // rather than wrapping.
    std::int32_t column7;
  } cases[] = {
      {longName + "  1  2  3  4  5  6  7", longName, {1, 2, 3, 4, 5, 6}, 7},
      {"Ko" + blanks + "1.5" + blanks + "2  3  4  5  6  -7", "Ko", {1.5f, 2, 3, 4, 5, 6}, -7},
      {"Ko  1  2  3" + blanks, "Ko", {1, 2, 3, 0, 0, 0}, 0},
      {"Ko  1  2  3  4  5  6  " + std::string(280, '9'), "Ko", {1, 2, 3, 4, 5, 6}, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.size());
    ASSERT_GT(c.row.size(), kMaxLineLength);
    PlayerRecord r = parsePlayerRow(c.row);
    EXPECT_EQ(r.name, c.name);
    // Pointer equality shows that the name points into the caller's row, not into the padded copy,
    // so the row must outlive the record.
    EXPECT_EQ(r.name.data(), c.row.data());  // the name is a view of the row
    const float got[6] = {r.column1, r.column2, r.column3, r.column4, r.column5, r.column6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.columns[i]) << "column" << i + 1;
    EXPECT_EQ(r.column7, c.column7);
  }
}

TEST(PlayerRows, InfiniteWeightedGivesANaNRatingWithoutFailing) {
  // 1e999 is beyond float range, so column5 reads as infinity while columns 1 to 4 stay 0.
  PlayerRecord r = parsePlayerRow("Nova  0  0  0  0  1e999  1  1");
  computeDerivedValues(r);
  EXPECT_TRUE(std::isinf(r.weighted));
  EXPECT_TRUE(std::isnan(r.rating));  // 0 * infinity
}

}  // namespace
}  // namespace rating

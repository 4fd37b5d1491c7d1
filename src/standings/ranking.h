// Ranking a report's players by rating.
#ifndef RATING_STANDINGS_RANKING_H_
#define RATING_STANDINGS_RANKING_H_

#include <cstdint>
#include <vector>

#include "report/player_rows.h"

namespace rating {

// Puts `players` in descending order of rating; records with equal ratings
// end in the reverse of the order they had before (+0 equals -0). This is the
// order that the classic exchange sort ("for i, for j > i: swap unless
// rating[i] > rating[j]") leaves, reached in linear time. Records whose rating
// is NaN go last, in an order that is fixed but otherwise unspecified. A
// record's place is its index plus one. Returns, for each place, the index
// the record had before.
std::vector<std::uint32_t> rankPlayers(std::vector<PlayerRecord>& players);

}  // namespace rating

#endif  // RATING_STANDINGS_RANKING_H_

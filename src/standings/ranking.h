// Ranking a report's players by rating.
#ifndef RATING_STANDINGS_RANKING_H_
#define RATING_STANDINGS_RANKING_H_

#include <cstdint>
#include <vector>

namespace rating {

// The rows of `ratings` (a report's ratings by row) in descending order of
// rating: for each rank (the place less one), the row that takes it. Rows
// with equal ratings come in the reverse of their row order (+0 equals -0).
// This is the order that the classic exchange sort ("for i, for j > i: swap
// unless rating[i] > rating[j]") leaves, reached in linear time. Rows whose
// rating is NaN go last, in an order that is fixed but otherwise
// unspecified. Nothing is moved: the rows stay where reading put them.
std::vector<std::uint32_t> rankPlayers(const std::vector<float>& ratings);

}  // namespace rating

#endif  // RATING_STANDINGS_RANKING_H_

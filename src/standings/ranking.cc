#include "standings/ranking.h"

#include <algorithm>
#include <cmath>

namespace rating {

void rankPlayers(std::vector<PlayerRecord>& players) {
  // The exchange sort leaves equal ratings in reverse order: reversing first
  // and then sorting stably gives the same result.
  std::reverse(players.begin(), players.end());
  // NaN compares unordered with everything; it is ranked below every number
  // so that the comparison stays a strict weak order.
  std::stable_sort(players.begin(), players.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
    bool aNumber = !std::isnan(a.rating);
    bool bNumber = !std::isnan(b.rating);
    if (aNumber != bNumber) return aNumber;
    return aNumber && a.rating > b.rating;
  });
}

}  // namespace rating

// The key of the name hash, 128 bits. A run draws a fresh one
// (io/process.h); tests and fuzz targets pin one, so that their runs repeat.
#ifndef RATING_IO_HASH_KEY_H_
#define RATING_IO_HASH_KEY_H_

#include <array>
#include <cstdint>

namespace rating {

using HashKey = std::array<std::uint64_t, 2>;

}  // namespace rating

#endif  // RATING_IO_HASH_KEY_H_

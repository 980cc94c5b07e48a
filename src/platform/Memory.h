// Hints to the operating system about large static tables.
#pragma once

#include <cstddef>

namespace plat {

// The whole pages inside [p, p + bytes) may be backed by large pages: a table of many megabytes
// that is written whole at start-up then takes a few page faults instead of thousands. Only a
// hint; nothing changes where the system has no such pages.
void AdviseLargePages(void* p, std::size_t bytes);

// The alignment a table needs for AdviseLargePages to cover it whole.
inline constexpr std::size_t kLargePageSize = std::size_t{2} << 20;

}  // namespace plat

#pragma once
// The fixed texts around the demonstrations, as the user sees them.

#include <string>
#include <string_view>

namespace oracle {

inline const std::string stop_prompt = "\n Press 'X' Return to stop\n";
inline const std::string pivot_stop =
    "\n The value of pivot is 0. \n You must use another method.\n\n Press a key to continue \n";
// A value too large to hold, named after the routine it arose in.
inline const std::string too_large_end = "() error - value too large for exact arithmetic\n Press a key to continue";
inline std::string too_large_stop(std::string_view routine) { return "\n " + std::string(routine) + too_large_end; }
// The clear of the screen: 33 newlines.
inline const std::string clear(33, '\n');

}  // namespace oracle

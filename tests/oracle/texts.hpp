#pragma once
// The fixed texts around the demonstrations, as the user sees them.

#include <string>

namespace oracle {

inline const std::string stop_prompt = "\n Press 'X' Return to stop\n";
inline const std::string pivot_stop =
    "\n The value of pivot is 0. \n You must use another method.\n\n Press a key to continue \n";
// The clear of the screen: 33 newlines.
inline const std::string clear(33, '\n');

}  // namespace oracle

#pragma once
// Where the main window is placed at start-up.

#include <optional>

namespace quorvale {

// One axis: the stored position in twips, or the centre of the screen when
// it is missing, below 0 or beyond the screen size minus the window size.
int placeAxis(std::optional<double> stored, int screenTwips, int windowTwips);

}  // namespace quorvale

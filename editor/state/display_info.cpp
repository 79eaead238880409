// DisplayInfo: the one record of screen geometry, colours, adapter and cursor shapes.
#include "editor/state/display_info.hpp"

DisplayInfo display_info;

// CriticalError: the one record of the last device fault.
#include "editor/state/critical_error.hpp"

CriticalError critical_error;

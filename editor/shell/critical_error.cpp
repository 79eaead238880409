// CriticalError: the one record of the last device fault.
#include "editor/shell/critical_error.hpp"

CriticalError critical_error;

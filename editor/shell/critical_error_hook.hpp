// Device faults from the file services, answered through the critical-error dialog.
#pragma once

// Installs the hook for the rest of the run; remove_critical_error_hook takes it away (at
// exit and before emergency copies, which must never ask).
void install_critical_error_hook();
void remove_critical_error_hook();

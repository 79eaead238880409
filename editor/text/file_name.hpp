// File names: the parts of a path that the editor looks at.
#pragma once

// The extension of the last part of a path: from its last '.', or null when it has none. A
// leading '.' (a hidden file such as .profile) belongs to the name, not to an extension.
const char* file_extension(const char* name);

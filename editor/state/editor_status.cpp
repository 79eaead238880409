// EditorStatus: the one record of editor-wide state.
#include "editor/state/editor_status.hpp"

EditorStatus editor_status;

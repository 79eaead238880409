// EditorStatus: the one record of editor-wide state.
#include "editor/text/editor_status.hpp"

EditorStatus editor_status;

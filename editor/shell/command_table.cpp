// The command table: one handler per FunctionCode, in FunctionCode order.
#include "editor/shell/command_table.hpp"
#include "editor/windows/window_cycle.hpp"
#include "editor/windows/window_size.hpp"
#include "editor/windows/window_split.hpp"
#include "editor/windows/window_zoom.hpp"

#include "editor/display/keyboard.hpp"
#include "editor/edit/line_editing.hpp"
#include "editor/edit/movement.hpp"
#include "editor/files/open_file.hpp"
#include "editor/files/quit.hpp"
#include "editor/files/save.hpp"
#include "editor/files/set_file_attributes.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/paint.hpp"

namespace {
// Commands whose subsystem is not built yet do nothing.
int16_t not_built(WindowInfo*) {
    return 0;
}
} // namespace

const CommandHandler command_table[FUNCTION_COUNT] = {
    type_character,        // 0 (insert the typed character)
    Help,                  // 1
    line_break,            // 2 Rturn
    NextLine,              // 3
    BegNextLine,           // 4
    LineDown,              // 5
    LineUp,                // 6
    CharRight,             // 7
    CharLeft,              // 8
    PanRight,              // 9
    PanLeft,               // 10
    WordRight,             // 11
    WordLeft,              // 12
    ScreenDown,            // 13
    ScreenUp,              // 14
    EndOfFile,             // 15
    TopOfFile,             // 16
    BotOfScreen,           // 17
    TopOfScreen,           // 18
    EndOfLine,             // 19
    BegOfLine,             // 20
    JumpToLine,            // 21
    center_window,         // 22 CenterWindow
    center_window,         // 23 CenterLine
    HorizontalScreenRight, // 24
    HorizontalScreenLeft,  // 25
    ScrollDnLine,          // 26
    ScrollUpLine,          // 27
    PanUp,                 // 28
    PanDn,                 // 29
    not_built,             // 30 ToggleOverWrite
    not_built,             // 31 ToggleSmartTabs
    not_built,             // 32 ToggleIndent
    not_built,             // 33 ToggleWordWrap
    not_built,             // 34 ToggleCRLF
    not_built,             // 35 ToggleTrailing
    not_built,             // 36 ToggleZ
    not_built,             // 37 ToggleEol
    not_built,             // 38 ToggleSync
    not_built,             // 39 ToggleRuler
    not_built,             // 40 ToggleTabInflate
    not_built,             // 41 SetTabs
    not_built,             // 42 SetLeftMargin
    not_built,             // 43 SetRightMargin
    not_built,             // 44 SetParagraphMargin
    not_built,             // 45 FormatParagraph
    not_built,             // 46 FormatText
    not_built,             // 47 LeftJustify
    not_built,             // 48 RightJustify
    not_built,             // 49 CenterJustify
    not_built,             // 50 Tab
    not_built,             // 51 BackTab
    not_built,             // 52 ParenBalance
    BackSpace,             // 53
    delete_character,      // 54 DeleteChar
    delete_character,      // 55 StreamDeleteChar
    DeleteLine,            // 56
    DelEndOfLine,          // 57
    WordDelete,            // 58
    line_break,            // 59 AddLine
    line_break,            // 60 SplitLine
    JoinLine,              // 61
    DuplicateLine,         // 62
    not_built,             // 63 AbortCommand
    not_built,             // 64 UndoLine
    not_built,             // 65 UndoDelete
    not_built,             // 66 ToggleSearchCase
    not_built,             // 67 FindForward
    not_built,             // 68 FindBackward
    not_built,             // 69 RepeatFindForward1
    not_built,             // 70 RepeatFindForward2
    not_built,             // 71 RepeatFindBackward1
    not_built,             // 72 RepeatFindBackward2
    not_built,             // 73 ReplaceString
    not_built,             // 74 DefineDiff
    not_built,             // 75 RepeatDiff
    not_built,             // 76 MarkBox
    not_built,             // 77 MarkLine
    not_built,             // 78 MarkStream
    not_built,             // 79 UnMarkBlock
    not_built,             // 80 FillBlock
    not_built,             // 81 NumberBlock
    not_built,             // 82 CopyBlock
    not_built,             // 83 KopyBlock
    not_built,             // 84 MoveBlock
    not_built,             // 85 OverlayBlock
    not_built,             // 86 DeleteBlock
    not_built,             // 87 SwapBlock
    not_built,             // 88 BlockToFile
    not_built,             // 89 PrintBlock
    not_built,             // 90 BlockExpandTabs
    not_built,             // 91 BlockCompressTabs
    not_built,             // 92 BlockIndentTabs
    not_built,             // 93 BlockTrimTrailing
    not_built,             // 94 BlockUpperCase
    not_built,             // 95 BlockLowerCase
    not_built,             // 96 BlockRot13
    not_built,             // 97 BlockFixUUE
    not_built,             // 98 BlockEmailReply
    not_built,             // 99 BlockStripHiBit
    not_built,             // 100 SortBoxBlock
    not_built,             // 101 DateTimeStamp
    EditFile,              // 102
    not_built,             // 103 DirList
    File,                  // 104
    Save,                  // 105
    SaveAs,                // 106
    SetFileAttributes,     // 107
    EditNextFile,          // 108
    not_built,             // 109 DefineSearchAndSeize
    not_built,             // 110 RepeatSearchAndSeize
    RedrawScreen,          // 111
    SizeWindow,            // 112
    SplitHorizontal,       // 113
    SplitVertical,         // 114
    NextWindow,            // 115
    PreviousWindow,        // 116
    ZoomWindow,            // 117
    NextHiddenWindow,      // 118
    not_built,             // 119 SetMark1
    not_built,             // 120 SetMark2
    not_built,             // 121 SetMark3
    not_built,             // 122 GotoMark1
    not_built,             // 123 GotoMark2
    not_built,             // 124 GotoMark3
    not_built,             // 125 RecordMacro
    not_built,             // 126 PlayBack
    not_built,             // 127 SaveMacro
    not_built,             // 128 LoadMacro
    not_built,             // 129 ClearMacro
    not_built,             // 130 Pause
    Quit,                  // 131
    not_built,             // 132 NextDirtyLine
    not_built,             // 133 PrevDirtyLine
    TwoCharKey,            // 134
};

int16_t run_command(int16_t function, WindowInfo* window) {
    return command_table[function](window);
}

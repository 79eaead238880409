// Menu choice 5: a macro file saved by the editor becomes the executable's MacroBuffer.
#pragma once

void install_macro_file();

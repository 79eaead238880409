// Menu choice 4: nineteen ModeSettings fields as a form whose values the arrows cycle.
#pragma once

#include "common/configuration_area.hpp"

constexpr int MODE_FORM_FIELDS = 19;

// The value the Left (or Right) arrow gives field (0..18, in form order) of form, which
// holds the form's current values.
int mode_step(const ModeSettings& form, int field, bool right);

// The text the form shows for field's stored value, NUL-terminated in out (room for 8+
// bytes more than the widest text); false when the value writes nothing.
bool mode_value_text(int field, int value, char* out, int size);

void set_default_modes();

// What frame rendering shows for an option trigger of the option menu.
#pragma once

// The printf format of the option type's value text ("Difficulty Level %.1f"
// and so on) with the option level it shows in `value`; null for a type
// that shows nothing.
const char* optionTextFormat(int type, float*& value);

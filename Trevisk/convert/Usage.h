// The program's usage line and the note shown when the dialog cannot open
// for want of a display; shared by the command line and the dialog module.
#pragma once

namespace trevisk {

inline constexpr const char* kUsageLine = "usage: Trevisk [MAP LEVEL]";
inline constexpr const char* kNoDisplayNote = "Trevisk: the dialog needs a display, and none could "
                                              "be opened; convert from the command line with "
                                              "Trevisk MAP LEVEL";

} // namespace trevisk

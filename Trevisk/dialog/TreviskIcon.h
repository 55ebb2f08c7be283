// The application icon, drawn by the program in 32 x 32 and 16 x 16 with a
// 16-colour palette: a level block under a converter arrow.
#pragma once

#include <QIcon>

QIcon makeTreviskIcon();

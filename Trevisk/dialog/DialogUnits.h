// Dialog units to pixels for the dialogs' 8-point sans-serif font: one
// horizontal unit is 1.5 pixels, one vertical unit 1.625 pixels.
#pragma once

#include <QFont>
#include <QRect>

#include <cmath>

inline int dialogUnitsX(int x)
{
    return static_cast<int>(std::lround(x * 1.5));
}
inline int dialogUnitsY(int y)
{
    return static_cast<int>(std::lround(y * 1.625));
}

inline QPoint dialogUnitsPoint(int x, int y)
{
    return {dialogUnitsX(x), dialogUnitsY(y)};
}
inline QSize dialogUnitsSize(int w, int h)
{
    return {dialogUnitsX(w), dialogUnitsY(h)};
}
inline QRect dialogUnits(int x, int y, int w, int h)
{
    return {dialogUnitsPoint(x, y), dialogUnitsSize(w, h)};
}

inline QFont dialogFont()
{
    QFont font("Sans Serif", 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

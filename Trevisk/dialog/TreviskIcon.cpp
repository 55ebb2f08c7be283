// The application icon, drawn at both sizes from the same few shapes in
// colours of the classic 16-colour palette.
#include "TreviskIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const double s = size / 32.0;
    p.scale(s, s);
    // A block of level geometry: front, top and side faces.
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(4, 14, 16, 14);
    p.setBrush(QColor(0, 255, 255));
    p.drawPolygon(QPolygon({QPoint(4, 14), QPoint(10, 8), QPoint(26, 8), QPoint(20, 14)}));
    p.setBrush(QColor(0, 0, 128));
    p.drawPolygon(QPolygon({QPoint(20, 14), QPoint(26, 8), QPoint(26, 22), QPoint(20, 28)}));
    // The conversion arrow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({QPoint(14, 2), QPoint(24, 2), QPoint(24, 0), QPoint(30, 5),
                            QPoint(24, 10), QPoint(24, 8), QPoint(14, 8)}));
    return pixmap;
}

} // namespace

QIcon makeTreviskIcon()
{
    QIcon icon;
    icon.addPixmap(drawIcon(32));
    icon.addPixmap(drawIcon(16));
    return icon;
}

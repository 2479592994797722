/*
 * Emits clicked() at the left press, not the release, then ignores the event so that Qt offers it
 * to the parent.
 */
#include "ZPClickableLabel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>

ZPClickableLabel::ZPClickableLabel(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
}

void ZPClickableLabel::showAsImage(const char *path, bool)
{
    setPixmap(path ? QPixmap(QString::fromLatin1(path)) : QPixmap());
}

void ZPClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    event->ignore();
}

void ZPClickableLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are not consumed either, so the parent can act on them.
    event->ignore();
}

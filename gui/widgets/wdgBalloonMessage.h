#pragma once

#include <QWidget>

// Notification balloon; its body comes with the balloons.
class wdgBalloonMessage : public QWidget
{
    Q_OBJECT
public:
    explicit wdgBalloonMessage(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

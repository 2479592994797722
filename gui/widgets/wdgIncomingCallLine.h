#pragma once

#include <QWidget>

// Ringing call line of the line stack; its body comes with the call-line widgets.
class wdgIncomingCallLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgIncomingCallLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

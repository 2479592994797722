#pragma once

#include <QWidget>

// Held call line of the line stack; its body comes with the call-line widgets.
class wdgOnHoldLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgOnHoldLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

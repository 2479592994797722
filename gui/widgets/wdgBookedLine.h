#pragma once

#include <QWidget>

// Call reservation of the line stack; its body comes with the call-line widgets.
class wdgBookedLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgBookedLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

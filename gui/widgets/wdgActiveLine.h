#pragma once

#include <QWidget>

// Active call line of the line stack; its body comes with the call-line widgets.
class wdgActiveLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgActiveLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

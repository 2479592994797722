#pragma once

#include <QtWidgets/QShortcut>

// A window shortcut; a class of its own so that it has a meta object.
class customShortcut : public QShortcut
{
    Q_OBJECT
public:
    explicit customShortcut(QWidget *parent)
        : QShortcut(parent)
    {
    }
};

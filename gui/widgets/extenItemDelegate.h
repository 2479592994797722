#pragma once

#include "CustomItemDelegate.h"

class extenItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    using CustomItemDelegate::CustomItemDelegate;
};

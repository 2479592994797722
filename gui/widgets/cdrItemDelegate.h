#pragma once

#include "CustomItemDelegate.h"

class cdrItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    using CustomItemDelegate::CustomItemDelegate;
};

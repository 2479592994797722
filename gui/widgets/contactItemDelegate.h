#pragma once

#include "CustomItemDelegate.h"

class contactItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    using CustomItemDelegate::CustomItemDelegate;
};

#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariant>

// The horizontal header texts and tool tips of a directory model.
struct ModelHeaders {
    QStringList texts;
    QStringList toolTips; // an empty text: no tool tip

    // Invalid for a section or role the header does not hold.
    QVariant data(int section, int role) const
    {
        if (section < 0 || section >= texts.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return texts.at(section);
        if (role == Qt::ToolTipRole && section < toolTips.size() && !toolTips.at(section).isEmpty())
            return toolTips.at(section);
        return {};
    }
};

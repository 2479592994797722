// Masking of numbers and user names in the engine's log lines: the last three characters
// become "XXX", as the main program masks numbers; a shorter value is all mask.
#pragma once

#include <QtCore/QString>

class TalLogMask
{
public:
    static QString number(const QString &number);
    // The user part of every "sip:", "sips:" and "tel:" address in the text is masked; a text
    // without such an address is masked as a number.
    static QString address(const QString &text);
};

#pragma once

#include <QtCore/QString>

struct ContactEntry;

// Small helpers that the main window and the views share.
class GuiUtils
{
public:
    // base + [0, spread) for a positive spread, base - [0, |spread|) for a negative one.
    static int randomValue(int base, int spread);
    // "MM:SS", minutes unbounded; a negative value counts as 0.
    static QString secondToMinSecString(qint64 seconds);
    // Digits with an optional leading "+", or a null string when the text is no number.
    static QString simplifyPhoneNumber(const QString &number);
    static bool isMobileContact(const ContactEntry &entry);
    static bool isFixedContact(const ContactEntry &entry);
    static bool isExtenContact(const ContactEntry &entry);
    static bool isEmailContact(const ContactEntry &entry);
};

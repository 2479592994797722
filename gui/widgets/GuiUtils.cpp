/*
 * Stateless helpers that compute a jittered number, format a duration, normalise a phone number
 * and sort contact entries into kinds. The contact tests compare the entry's type and, except for
 * e-mail, its label against fixed lists, so a phone entry with an unlisted label belongs to no
 * kind.
 */
#include "GuiUtils.h"

#include "ContactEntry.h"
#include "ProtocolConstants.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <cstdlib>

int GuiUtils::randomValue(int base, int spread)
{
    if (spread == 0)
        return base;
    // The generator the main window seeds; qrand() unseeded would give every client the same jitter.
    const int r = std::rand();
    // With base 10 and spread 5 the result is 10 to 14; with spread -5 it is 6 to 10.
    if (spread > 0)
        return base + r % spread;
    // Widened before negation, because the lowest int has no positive counterpart.
    return base - r % (-qint64(spread));
}

// 3725 seconds give "62:05", as hours are not split off.
QString GuiUtils::secondToMinSecString(qint64 seconds)
{
    const int s = int(qMax<qint64>(0, seconds));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString GuiUtils::simplifyPhoneNumber(const QString &number)
{
    QString n = number.simplified();
    // Separators go first, so the plus in "(+39) 02-12" becomes the leading character and the
    // result is "+390212".
    for (const char *sign : {" ", "-", ",", ".", "'", "\"", "/", "\\", "(", ")"})
        n.remove(QLatin1String(sign));
    // Remembered before all plus signs are removed; one is put back at the front only if the text
    // began with it.
    const bool international = n.startsWith(QLatin1Char('+'));
    n.remove(QLatin1Char('+'));
    if (n.isEmpty())
        return QString();
    // Digits only: a numeric conversion would let "12e3", "inf" or "nan" through.
    for (const QChar c : qAsConst(n)) {
        // Compared with ASCII digits on purpose: QChar::isDigit() would also accept the digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    return QStringLiteral("%1%2").arg(international ? QStringLiteral("+") : QString(), n);
}

bool GuiUtils::isMobileContact(const ContactEntry &entry)
{
    static const QStringList types{ZCONST::CONTACT_LABEL_MOBILE(), ZCONST::CONTACT_LABEL_WORK_MOBILE()};
    return entry.type == ZCONST::CONTACT_TYPE_PHONE() && types.contains(entry.label);
}

bool GuiUtils::isFixedContact(const ContactEntry &entry)
{
    static const QStringList types{ZCONST::CONTACT_LABEL_MAIN(),
                                   ZCONST::CONTACT_LABEL_HOME(),
                                   ZCONST::CONTACT_LABEL_WORK(),
                                   ZCONST::CONTACT_LABEL_FAX()};
    return entry.type == ZCONST::CONTACT_TYPE_PHONE() && types.contains(entry.label);
}

bool GuiUtils::isExtenContact(const ContactEntry &entry)
{
    static const QStringList types{ZCONST::CONTACT_LABEL_EXTEN()};
    return entry.type == ZCONST::CONTACT_TYPE_PHONE() && types.contains(entry.label);
}

bool GuiUtils::isEmailContact(const ContactEntry &entry)
{
    return entry.type == ZCONST::CONTACT_TYPE_EMAIL();
}

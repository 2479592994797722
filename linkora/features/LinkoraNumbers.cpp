// Numbers: dialled numbers cleaned for the PBX, extensions recognised,
// incoming numbers without the outbound line prefix, the phone and mobile
// number tests and the mask for numbers in logs. All run in the caller's
// thread; the two caches they read are copied under the state lock, since
// the library thread may be replacing them.
#include "Linkora.h"

#include "InboundParsing.h"
#include "LinkoraFeatureTexts.h"
#include "ProtocolConstants.h"

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>

namespace
{

const int kMaskedLength = 3;
const int kMinMobileLength = 6;

QString withoutSeparators(const QString &number)
{
    QString cleaned = number;
    cleaned.remove(ZCONST::PHONE_NUMBER_CLEANING_REGEXP());
    return cleaned;
}

// Built once; matching a const QRegularExpression is safe from any thread.
const QRegularExpression &phonePattern()
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QLatin1String(LinkoraFeatureTexts::phonePattern)),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &mobilePattern()
{
    static const QRegularExpression re(QString(QLatin1String(LinkoraFeatureTexts::mobilePatternTemplate))
                                           .arg(ZCONST::HOME_COUNTRY_CODE())
                                           .remove(QLatin1Char(' ')));
    return re;
}

} // namespace

QString Linkora::purifyOutgoingNumber(const QString &number)
{
    const QString cleaned = withoutSeparators(number);
    const QString homePrefix = QLatin1Char('+') + ZCONST::HOME_COUNTRY_CODE();
    if (cleaned.startsWith(homePrefix))
        return cleaned.mid(homePrefix.size());
    if (cleaned.startsWith(QLatin1Char('+')))
        return QLatin1String("00") + cleaned.mid(1);
    return cleaned;
}

void Linkora::setExtenList(const BuddyList &list)
{
    QSet<QString> numbers;
    numbers.reserve(list.size());
    for (const BuddyEntry &entry : list)
        numbers.insert(entry.exten);
    QMutexLocker lock(&m_stateMutex);
    m_extenList = list;
    m_extenNumbers.swap(numbers);
}

bool Linkora::isExtenNum(const QString &number) const
{
    // A call logs two or three numbers: looked up, not searched for in a
    // list of thousands.
    QMutexLocker lock(&m_stateMutex);
    return m_extenNumbers.contains(number);
}

QString Linkora::getPurifiedOutgoingNumber(const QString &number) const
{
    const QString cleaned = purifyOutgoingNumber(number);
    return isExtenNum(cleaned) ? cleaned : QLatin1String(LinkoraFeatureTexts::outsideLineDigit) + cleaned;
}

QString Linkora::purifyIncomingNumber(const QString &number) const
{
    // Every incoming call passes here: the masked number only for a line that is written.
    if (InboundParsing::debugLinesEnabled())
        InboundParsing::debugQuoted(LinkoraFeatureTexts::incomingNumberToPurify, nullptr, loggedNumber(number));
    QString prefix;
    {
        QMutexLocker lock(&m_stateMutex);
        prefix = m_serviceDialCodes.value(LINKORA::SDC_OUTBOUND_PREFIX);
    }
    if (!isExtenNum(number) && number.startsWith(prefix))
        return number.mid(prefix.size());
    return number;
}

bool Linkora::isPhoneNum(const QString &number)
{
    return phonePattern().match(withoutSeparators(number)).hasMatch();
}

bool Linkora::isMobileNum(const QString &number)
{
    const QString cleaned = withoutSeparators(number);
    if (!isPhoneNum(cleaned) || cleaned.size() < kMinMobileLength)
        return false;
    return mobilePattern().match(cleaned).hasMatch();
}

QString Linkora::numAnonymizer(const QString &number)
{
    const QLatin1String mask(LinkoraFeatureTexts::numberMask);
    if (number.size() <= kMaskedLength)
        return mask;
    // Logged for every call event: built in one string.
    const int kept = number.size() - kMaskedLength;
    QString masked;
    masked.reserve(kept + mask.size());
    masked.append(number.constData(), kept);
    masked.append(mask);
    return masked;
}

QString Linkora::loggedNumber(const QString &number) const
{
    // The own number first: it is logged with every call, and the other
    // test scans the whole extension list.
    if ((!number.isEmpty() && number == getDisplayedNum()) || isExtenNum(number))
        return number;
    return numAnonymizer(number);
}

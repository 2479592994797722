#include "LinkoraHelpers.h"

#include "ProtocolConstants.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

namespace LINKORA
{

namespace
{

const char kSrcRevision[] = "97f593d";

// The expressions below mirror the classic Qt regexp semantics the protocol
// was defined with: "." matches any character, "$" only the very end (\z),
// \d and \s are Unicode classes.
const QRegularExpression::PatternOptions kClassicOptions =
    QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression &versionSeparators()
{
    static const QRegularExpression re(QStringLiteral("[.,\\-]"));
    return re;
}

const QRegularExpression &ipPortExpression()
{
    static const QRegularExpression re(QStringLiteral("(?!:).:(\\d+)\\z"), kClassicOptions);
    return re;
}

const QRegularExpression &bracketedUriExpression()
{
    static const QRegularExpression re(QStringLiteral("<([^\">]*)>\\z"), kClassicOptions);
    return re;
}

const QRegularExpression &displayNameExpression()
{
    static const QRegularExpression re(QStringLiteral("^\"(.*)\" <([^\">]*)>\\z"), kClassicOptions);
    return re;
}

const QRegularExpression &nonDialCharacters()
{
    static const QRegularExpression re(QStringLiteral("[^\\d+*#]"), kClassicOptions);
    return re;
}

// One version part against another; a missing or empty part is 0.
int comparePart(const QString &a, const QString &b)
{
    const QString left = a.isEmpty() ? QStringLiteral("0") : a;
    const QString right = b.isEmpty() ? QStringLiteral("0") : b;
    bool leftIsNumber = false;
    bool rightIsNumber = false;
    const qlonglong leftValue = left.toLongLong(&leftIsNumber, 10);
    const qlonglong rightValue = right.toLongLong(&rightIsNumber, 10);
    if (leftIsNumber && rightIsNumber)
        return leftValue < rightValue ? -1 : (leftValue > rightValue ? 1 : 0);
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Compares two texts made only of digits and dots part by part, an empty or
// missing part counting as 0; false (nothing compared) for any other text
// or a part too long to be read as a number. `b` is a view or a Latin-1
// literal.
template<typename Text>
bool compareDottedDigits(QStringView a, Text b, int &order)
{
    const auto plain = [](auto text) {
        int run = 0;
        for (int i = 0; i < int(text.size()); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('.')) {
                run = 0;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                if (++run > 18)
                    return false;
            } else {
                return false;
            }
        }
        return true;
    };
    if (!plain(a) || !plain(b))
        return false;
    const auto nextPart = [](auto text, int &pos) {
        qlonglong value = 0;
        for (; pos < int(text.size()) && QChar(text.at(pos)) != QLatin1Char('.'); ++pos)
            value = value * 10 + (QChar(text.at(pos)).unicode() - '0');
        ++pos; // past the dot, or past the end
        return value;
    };
    int posA = 0;
    int posB = 0;
    while (posA <= a.size() || posB <= int(b.size())) {
        const qlonglong left = posA <= a.size() ? nextPart(a, posA) : 0;
        const qlonglong right = posB <= int(b.size()) ? nextPart(b, posB) : 0;
        if (left != right) {
            order = left < right ? -1 : 1;
            return true;
        }
    }
    order = 0;
    return true;
}

QString textOf(QStringView text)
{
    return text.toString();
}

QString textOf(QLatin1String text)
{
    return QString(text);
}

// compareVersions for either kind of `b`: the usual dotted digits are
// compared in place, without a copy or a split.
template<typename Text>
int compareVersionTexts(const QString &a, Text b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    int order = 0;
    if (compareDottedDigits(QStringView(a), b, order))
        return order;
    const QStringList partsA = a.split(versionSeparators());
    const QStringList partsB = textOf(b).split(versionSeparators());
    const int count = qMax(partsA.size(), partsB.size());
    for (int i = 0; i < count; ++i) {
        const int order = comparePart(partsA.value(i), partsB.value(i));
        if (order != 0)
            return order;
    }
    return 0;
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    return compareVersionTexts(a, QStringView(b));
}

int compareVersions(const QString &a, QLatin1String b)
{
    return compareVersionTexts(a, b);
}

QPair<QString, quint16> getIpPort(const QString &text)
{
    const QRegularExpressionMatch match = ipPortExpression().match(text);
    if (!match.hasMatch())
        return qMakePair(text, quint16(0));
    bool ok = false;
    const quint16 port = match.captured(1).toUShort(&ok, 10);
    // Everything before the colon: measured from the digits, so a character
    // outside the BMP in front of the colon stays whole.
    const int colon = match.capturedStart(1) - 1;
    return qMakePair(text.left(colon), ok ? port : quint16(0));
}

QString getAccountFromChannel(const QString &channel)
{
    // Technology "/" resource; the resource ends in "-" and a unique suffix
    // and may carry "@" and a dial context after the account.
    QString resource = channel.section(QLatin1Char('/'), 1, 1);
    const int dash = resource.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0)
        resource.truncate(dash);
    const int at = resource.indexOf(QLatin1Char('@'));
    if (at >= 0)
        resource.truncate(at);
    return resource;
}

QPair<QString, QString> getNameNumPairFromUri(const QString &uri)
{
    const QString text = uri.trimmed();

    const QRegularExpressionMatch bracketed = bracketedUriExpression().match(text);
    QString number = bracketed.hasMatch() ? bracketed.captured(1) : text;
    number = number.section(QLatin1Char('@'), 0, 0).trimmed();

    if (number.isEmpty() || isNumAnonymous(number)) {
        number = ZCONST::ANONYMOUS_NUMBER();
    } else {
        number.remove(nonDialCharacters());
        if (number.isEmpty())
            number = ZCONST::ANONYMOUS_NUMBER();
    }

    const QRegularExpressionMatch named = displayNameExpression().match(text);
    QString name = named.hasMatch() ? named.captured(1) : QString();

    if (number == ZCONST::ANONYMOUS_NUMBER())
        name = ZCONST::ANONYMOUS_NAME();
    else if (name.isEmpty())
        name = ZCONST::UNKNOWN_NAME();
    return qMakePair(name, number);
}

bool isNumAnonymous(const QString &number)
{
    return number.contains(ZCONST::ANONYMOUS_MARKER(), Qt::CaseInsensitive);
}

QString getSrcRevision()
{
    return QString::fromLatin1(kSrcRevision);
}

} // namespace LINKORA

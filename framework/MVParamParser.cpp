/*
 * Matches a command line against registered options and keeps the result for later queries.
 * acceptParam() allocates an option, and that one object is then shared by pointer between
 * acceptedParams, mandatoryParams and parsedParams. Registration comes first, because parse() and
 * hideValue() look tokens up in acceptedParams. wipeValue(), isSet() and paramValue() depend on
 * parse(), which fills parsedParams and records where each value stands.
 */
#include "MVParamParser.h"
#include "MVParamParserTexts.h"

#include <QtCore/QVector>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace MVParamParserTexts;

namespace
{

QString bracketedNames(const Param &p)
{
    return QLatin1Char('(') + p.shortName + QLatin1Char('|') + p.longName + QLatin1Char(')');
}

} // namespace

// An optional h/help with the text "Shows help" gives "  (h|help)Shows help". Nothing is put
// between the bracket and the description, so a blank there has to come with the description.
QString Param::printHelp() const
{
    return QString::fromLatin1(optional ? optionalMarker : mandatoryMarker) + bracketedNames(*this) + description
        + QLatin1Char('\n');
}

MVParamParser &MVParamParser::instance()
{
    // Function-local static: creation is thread-safe, destruction happens at exit.
    static MVParamParser parser;
    return parser;
}

// The namespace qualification is needed: inside the class a bare shortPrefix or longPrefix is the
// member itself, not the constant.
MVParamParser::MVParamParser()
    : shortPrefix(QString::fromLatin1(MVParamParserTexts::shortPrefix))
    , longPrefix(QString::fromLatin1(MVParamParserTexts::longPrefix))
{
}

MVParamParser::~MVParamParser()
{
    // Deletes through the owning list alone; the other two lists hold the same pointers, and
    // deleting through them would free an option twice.
    qDeleteAll(acceptedParams);
}

// Names should be unique over both the short and the long ones, since findIn() stops at the first
// option that matches either.
void MVParamParser::acceptParam(const QString &shortName, const QString &longName, bool hasValue, bool optional)
{
    auto *p = new Param;
    p->shortName = shortName;
    p->longName = longName;
    p->value = QString(QLatin1String(""));
    p->hasValue = hasValue;
    p->optional = optional;
    acceptedParams.append(p);
    if (!optional)
        mandatoryParams.append(p);
}

bool MVParamParser::setParamDescription(const QString &name, const QString &description)
{
    Param *p = findParam(name);
    if (!p)
        return false;
    p->description = description;
    return true;
}

bool MVParamParser::fail(const char *what, const QString &subject)
{
    lastError = QString::fromLatin1(what) + subject;
    return false;
}

// Stops at the first problem. Options read before it stay in parsedParams, so isSet() can be true
// after a failed parse. Success leaves lastError as it was; read it only after false.
bool MVParamParser::parse(int argc, char **argv)
{
    parsedParams.clear();
    for (Param *p : qAsConst(acceptedParams)) {
        p->parsed = false;
        p->value = QVariant();
        p->valueIndex = -1;
    }

    for (int i = 1; argv && i < argc; ++i) {
        const QString token = QString::fromUtf8(argv[i] ? argv[i] : "");
        if (!token.startsWith(shortPrefix) && !token.startsWith(longPrefix))
            return fail(errUnknownToken, token);

        // The long prefix is tested first because "--help" also starts with "-"; cutting only one
        // character would leave "-help". The prefix does not select the kind of name: "-help"
        // finds the long name too.
        const QString name = token.mid(token.startsWith(longPrefix) ? longPrefix.size() : shortPrefix.size());
        Param *p = findParam(name);
        if (!p)
            return fail(errUnknownParam, name);
        if (p->parsed)
            return fail(errAlreadyParsed, name);
        // The next token is the value whatever it looks like: "-p -x" gives p the value "-x", and
        // -x is not read as an option.
        if (p->hasValue) {
            if (i + 1 >= argc)
                return fail(errMissingValue, name);
            ++i;
            p->value = QString::fromUtf8(argv[i] ? argv[i] : "");
            p->valueIndex = i;
        }
        parsedParams.append(p);
        p->parsed = true;
    }

    for (Param *p : qAsConst(mandatoryParams)) {
        if (!parsedParams.contains(p))
            return fail(errMissingMandatory, bracketedNames(*p));
    }
    return true;
}

// Zeroes the bytes in argv only. The QString made by parse() is a separate copy, so paramValue()
// still returns the value afterwards.
void MVParamParser::wipeValue(const QString &name, char **argv) const
{
    const Param *p = findParsedParam(name);
    if (!p || p->valueIndex < 0 || !argv || !argv[p->valueIndex])
        return;
    char *value = argv[p->valueIndex];
    // Volatile: the compiler may not drop stores it sees no later read of.
    for (volatile char *c = value; *c; ++c)
        *c = '\0';
}

bool MVParamParser::hideValue(const QString &name, int argc, char **argv) const
{
    // The values are found the way parse() reads options; any other token,
    // one of Qt's own among them, is passed over.
    QVector<int> hidden;
    for (int i = 1; argv && i + 1 < argc; ++i) {
        const QString token = QString::fromUtf8(argv[i] ? argv[i] : "");
        if (!token.startsWith(shortPrefix) && !token.startsWith(longPrefix))
            continue;
        const Param *p =
            findIn(acceptedParams, token.mid(token.startsWith(longPrefix) ? longPrefix.size() : shortPrefix.size()));
        if (!p || !p->hasValue)
            continue;
        // Steps over the value even when it belongs to another option, so a value such as "-p" is
        // not mistaken for an option.
        ++i;
        if (p->shortName == name || p->longName == name)
            hidden.append(i);
    }
    if (hidden.isEmpty())
        return false;
    char *const start = argv[0];
    char *end = start;
    // Checks that each string starts right after the previous one's NUL, as the whole area is
    // rewritten below. Nothing has been changed yet, so returning false leaves argv intact.
    for (int i = 0; i < argc; ++i) {
        if (!argv[i] || argv[i] != end)
            return false;
        end += strlen(argv[i]) + 1;
    }
    // The copies live as long as the process, as argv does.
    for (int i = 0; i < argc; ++i)
        argv[i] = strdup(argv[i]);
#ifdef __GLIBC__
    program_invocation_name = argv[0];
    const char *slash = strrchr(argv[0], '/');
    program_invocation_short_name = slash ? const_cast<char *>(slash + 1) : argv[0];
#endif
    // The area now shows the other strings joined by spaces. Its last byte,
    // not a NUL, makes Linux show it only up to its first NUL, so the room
    // left over does not tell how long the value was.
    volatile char *out = start;
    for (int i = 0; i < argc; ++i) {
        if (hidden.contains(i))
            continue;
        if (out != start)
            *out++ = ' ';
        for (const char *c = argv[i]; *c; ++c)
            *out++ = *c;
    }
    // With "app", "-p", "abc" the area has 4+3+4 = 11 bytes and "app -p" fills 6. Each hidden
    // value frees at least its own NUL and the last joining place is free too, so two or more
    // bytes remain: one NUL at least, then the final blank.
    while (out < end)
        *out++ = '\0';
    end[-1] = ' ';
    return true;
}

// An empty name matches nothing, so a lone "-" or "--" is reported as unknown instead of finding
// an option registered without a short or long name.
Param *MVParamParser::findIn(const QList<Param *> &list, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (Param *p : list) {
        if (p->shortName == name || p->longName == name)
            return p;
    }
    return nullptr;
}

Param *MVParamParser::findParam(const QString &name)
{
    return findIn(acceptedParams, name);
}

Param *MVParamParser::findParsedParam(const QString &name) const
{
    return findIn(parsedParams, name);
}

bool MVParamParser::isSet(const QString &name) const
{
    return findParsedParam(name) != nullptr;
}

// The result is invalid both for an option that was not given and for one that takes no value;
// isSet() tells the two apart.
QVariant MVParamParser::paramValue(const QString &name) const
{
    const Param *p = findParsedParam(name);
    return p ? p->value : QVariant();
}

QString MVParamParser::printParamList() const
{
    QString text = QString::fromLatin1(helpHeader);
    for (const Param *p : acceptedParams)
        text += p->printHelp();
    // Removes the header's leading line break and the last option's trailing one; the two-blank
    // indents inside the text stay.
    return text.trimmed();
}

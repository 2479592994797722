/*
 * Turns a stored action, an event, a type and a text, into a program start or an opened URL,
 * filling in the call's values. run() picks the path by type: processCommand() splits the text
 * into a program and arguments, url() builds the address, and both refuse placeholders in the part
 * that decides what gets started or contacted. placeholderError() applies that same rule without
 * call values, so a text can be checked before any call exists. Failures come back as false plus
 * an optional translated message.
 */
#include "ZctiAction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <tuple>

namespace
{

// Must equal the context given to QT_TRANSLATE_NOOP for the captions and error texts; with another
// name the lookup finds nothing and returns the Italian source text.
const char translationContext[] = "ZctiAction";

QString translated(const char *text)
{
    return QCoreApplication::translate(translationContext, text);
}

bool holdsPlaceholder(const QString &text)
{
    for (const auto &p : ZctiAction::placeHolders()) {
        if (text.contains(QLatin1String(p.second)))
            return true;
    }
    return false;
}

// Placeholders replaced by their values, each passed through encode.
template<typename Encode>
QString fillPlaceholders(const QString &text, const ZctiAction::Values &values, Encode encode)
{
    // The text is scanned once and inserted values are not scanned again, so a caller name that
    // reads "<uid>" stays literal. Each name ends at its only ">", so none is a prefix of another
    // and the list order cannot change the match. A placeholder without a value becomes empty
    // text.
    const auto list = ZctiAction::placeHolders();
    QString out;
    int i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto &p : list) {
            const QLatin1String name(p.second);
            if (text.midRef(i).startsWith(name)) {
                out += encode(values.value(name));
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text.at(i++);
    }
    return out;
}

// End of the part of a URL text that names the scheme and the host: the
// first "/", "?" or "#" after "://" (or from the start without a scheme).
int authorityEnd(const QString &text)
{
    const int schemeEnd = text.indexOf(QLatin1String("://"));
    const int from = schemeEnd < 0 ? 0 : schemeEnd + 3;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return i;
    }
    return text.size();
}

// Callers may pass null when they don't want the message, as run() does by default.
void setError(QString *error, const char *text)
{
    if (error)
        *error = translated(text);
}

} // namespace

bool ZctiAction::Key::operator<(const Key &other) const
{
    return std::tie(hash, event, actionType, text) < std::tie(other.hash, other.event, other.actionType, other.text);
}

bool ZctiAction::Key::operator==(const Key &other) const
{
    return hash == other.hash && event == other.event && actionType == other.actionType && text == other.text;
}

ZctiAction::ZctiAction(int event_, int actionType_, const QString &text_)
    : text(text_)
    , actionType(actionType_)
    , event(event_)
{
}

// Event 1, type 0 and text "calc" hash as "10calc". The explicit seed 0 keeps Qt's per-process
// random seed out of the value.
quint32 ZctiAction::hashKey() const
{
    return qHash(QString::number(event) + QString::number(actionType) + text, 0);
}

ZctiAction::Key ZctiAction::key() const
{
    return Key{hashKey(), event, actionType, text};
}

QList<QPair<const char *, const char *>> ZctiAction::placeHolders()
{
    return {
        {QT_TRANSLATE_NOOP("ZctiAction", "Numero del chiamante"), "<callernum>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Nome del chiamante"), "<callername>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Azienda del chiamante"), "<callercompany>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Reparto del chiamante"), "<callerunit>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Numero interno"), "<extenNum>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Nome della coda"), "<queueName>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "ID della chiamata"), "<uid>"},
        {QT_TRANSLATE_NOOP("ZctiAction", "Numero chiamato"), "<callednum>"},
    };
}

QString ZctiAction::placeholderError() const
{
    // An empty command passes here; processCommand() is what reports it.
    if (actionType == ActionStartProcess) {
        const QStringList parts = QProcess::splitCommand(text);
        if (!parts.isEmpty() && holdsPlaceholder(parts.first()))
            return translated(errorPlaceholderInProgram);
    } else if (actionType == ActionOpenUrl) {
        if (holdsPlaceholder(text.left(authorityEnd(text))))
            return translated(errorPlaceholderInHost);
    }
    return QString();
}

// The text `dial.exe -n <callername>` with the value "Anna Bianchi" gives two arguments, "-n" and
// "Anna Bianchi", despite the space. The outputs are written only after both checks pass.
bool ZctiAction::processCommand(const Values &values, QString &program, QStringList &arguments, QString *error) const
{
    // Split before filling in, so a value is always one whole argument.
    QStringList parts = QProcess::splitCommand(text);
    if (parts.isEmpty()) {
        setError(error, errorNoProgram);
        return false;
    }
    if (holdsPlaceholder(parts.first())) {
        setError(error, errorPlaceholderInProgram);
        return false;
    }
    program = parts.takeFirst();
    arguments.clear();
    for (const QString &part : qAsConst(parts))
        arguments << fillPlaceholders(part, values, [](const QString &v) {
            return v;
        });
    return true;
}

bool ZctiAction::url(const Values &values, QUrl &result, QString *error) const
{
    const int end = authorityEnd(text);
    const QString head = text.left(end);
    if (holdsPlaceholder(head)) {
        setError(error, errorPlaceholderInHost);
        return false;
    }
    // Encoding keeps a value from adding delimiters of its own: "+39 02" becomes "%2B39%2002", and
    // "&" or "#" cannot start a new parameter or a fragment.
    const QString tail = fillPlaceholders(text.mid(end), values, [](const QString &v) {
        return QString::fromLatin1(QUrl::toPercentEncoding(v));
    });
    const QString filled = head + tail;
    // fromUserInput() supplies a scheme when the text has none. The result is assigned before it
    // is checked, so a false return can leave an invalid URL in it.
    result = head.contains(QLatin1String("://")) ? QUrl(filled) : QUrl::fromUserInput(filled);
    if (!result.isValid() || result.scheme().isEmpty()) {
        setError(error, errorBadUrl);
        return false;
    }
    return true;
}

bool ZctiAction::run(const Values &values, QString *error) const
{
    if (actionType == ActionStartProcess) {
        QString program;
        QStringList arguments;
        if (!processCommand(values, program, arguments, error))
            return false;
        if (!QProcess::startDetached(program, arguments)) {
            setError(error, errorStartFailed);
            return false;
        }
        return true;
    }
    // A type outside the two known ones is reported as a failed start instead of being treated as
    // a URL.
    if (actionType != ActionOpenUrl) {
        setError(error, errorStartFailed);
        return false;
    }
    QUrl target;
    if (!url(values, target, error))
        return false;
    if (!QDesktopServices::openUrl(target)) {
        setError(error, errorStartFailed);
        return false;
    }
    return true;
}

#include "MessageRedactor.h"

#include <QtCore/QRegularExpression>

QString MessageRedactor::redact(const QString &text)
{
    // Also escaped: an error report quotes the refused request as text. An
    // element closes only in the form it was opened in.
    static const QRegularExpression secretTag(
        QStringLiteral("(<|&lt;)(/?)(PWD|OldPWD|NewPWD|Token)(\\s[^<>&]*)?(?:>|&gt;)"));
    const QString masked = QLatin1String(mask);

    QString out;
    int copied = 0; // text[0, copied) is in `out`
    int secretFrom = -1; // start of an open secret's content
    QString openName;
    bool openEscaped = false;
    bool firstTag = true;
    QRegularExpressionMatchIterator it = secretTag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool escaped = match.capturedRef(1) != QLatin1String("<");
        const bool closing = !match.capturedRef(2).isEmpty();
        const QStringRef tag = match.capturedRef(0);
        const bool selfClosed = tag.endsWith(QLatin1String("/>")) || tag.endsWith(QLatin1String("/&gt;"));
        if (selfClosed) {
            firstTag = false;
            continue;
        }
        if (!closing) {
            if (secretFrom < 0) {
                secretFrom = match.capturedEnd();
                openName = match.captured(3);
                openEscaped = escaped;
            }
        } else if (secretFrom >= 0) {
            if (match.capturedRef(3) == openName && escaped == openEscaped) {
                out += text.midRef(copied, secretFrom - copied) + masked;
                copied = match.capturedStart();
                secretFrom = -1;
            }
        } else if (firstTag) {
            // The fragment begins inside a secret.
            out += masked;
            copied = match.capturedStart();
        }
        firstTag = false;
    }
    if (secretFrom >= 0) {
        // The fragment ends inside a secret.
        out += text.midRef(copied, secretFrom - copied) + masked;
        copied = text.size();
    }
    out += text.midRef(copied);
    return out;
}

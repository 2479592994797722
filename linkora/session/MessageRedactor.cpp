#include "MessageRedactor.h"

#include <QtCore/QRegularExpression>

QString MessageRedactor::redact(const QString &text)
{
    static const QRegularExpression secretTag(
        QStringLiteral("<(/?)(PWD|OldPWD|NewPWD|Token)(\\s[^<>]*)?>"));
    const QString masked = QLatin1String(mask);

    QString out;
    int copied = 0;       // text[0, copied) is in `out`
    int secretFrom = -1;  // start of an open secret's content
    QString openName;
    bool firstTag = true;
    QRegularExpressionMatchIterator it = secretTag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool closing = !match.capturedRef(1).isEmpty();
        const bool selfClosed = match.capturedRef(0).endsWith(QLatin1String("/>"));
        if (selfClosed) {
            firstTag = false;
            continue;
        }
        if (!closing) {
            if (secretFrom < 0) {
                secretFrom = match.capturedEnd();
                openName = match.captured(2);
            }
        } else if (secretFrom >= 0) {
            if (match.capturedRef(2) == openName) {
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

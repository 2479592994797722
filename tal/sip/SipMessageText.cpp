/*
 * Turns parts of a parsed sofia-sip message into QStrings that hold their own copy, so they stay
 * usable after the message is freed. The readers check the pointers on their way and give an empty
 * string for a null argument. URLs and header values are taken as Latin-1; decodedBodyOf alone
 * looks at the charset.
 */
#include "SipMessageText.h"

#include "SipTexts.h"

#include <QtCore/QTextCodec>

#include <sofia-sip/sip.h>
#include <sofia-sip/sip_header.h>

namespace SipMessageText
{
QString aorOf(const url_t *url)
{
    if (!url)
        return QString();
    QString s = QString::fromLatin1(url->url_scheme ? url->url_scheme : "sip") + QLatin1Char(':');
    if (url->url_user)
        s += QString::fromLatin1(url->url_user) + QLatin1Char('@');
    return s + QString::fromLatin1(url->url_host ? url->url_host : "");
}

QString uriOf(const url_t *url)
{
    if (!url || !url->url_host)
        return QString();
    // A shallow copy: clearing the headers here leaves the message's own URL as it was.
    url_t bare = *url;
    bare.url_headers = nullptr;
    char buffer[1024];
    const issize_t n = url_e(buffer, sizeof buffer, &bare);
    // url_e reports the length the URI needs. At 1024 or more it did not fit, and an empty string
    // is returned rather than a cut address.
    return n > 0 && size_t(n) < sizeof buffer ? QString::fromLatin1(buffer, int(n)) : QString();
}

QString bodyOf(const sip_t *sip)
{
    return sip && sip->sip_payload ? QString::fromLatin1(sip->sip_payload->pl_data, int(sip->sip_payload->pl_len))
                                   : QString();
}

QString decodedBodyOf(const sip_t *sip)
{
    if (!sip || !sip->sip_payload)
        return QString();
    const QByteArray bytes(sip->sip_payload->pl_data, int(sip->sip_payload->pl_len));
    QByteArray charset;
    if (sip->sip_content_type && sip->sip_content_type->c_params) {
        for (const msg_param_t *p = sip->sip_content_type->c_params; *p; ++p) {
            const QByteArray param(*p);
            // Only the comparison ignores case. mid(8) drops "charset=" and the quotes go too, so
            // charset="ISO-8859-1" gives ISO-8859-1; of several such parameters the last one
            // counts.
            if (param.toLower().startsWith("charset="))
                charset = param.mid(8).trimmed().replace('"', "");
        }
    }
    QTextCodec *codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset);
    // A charset name Qt does not know gives a null codec and falls back to UTF-8, as a missing one
    // does.
    return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}

QString contentTypeOf(const sip_t *sip)
{
    return sip && sip->sip_content_type && sip->sip_content_type->c_type
        ? QString::fromLatin1(sip->sip_content_type->c_type)
        : QString();
}

QString contactHostOf(const sip_t *sip)
{
    return sip && sip->sip_contact && sip->sip_contact->m_url->url_host
        ? QString::fromLatin1(sip->sip_contact->m_url->url_host)
        : QString();
}

QString describe(const QString &type, int length)
{
    return QString(QLatin1String(SipTexts::bodyDescription))
        .arg(type.isEmpty() ? QLatin1String(SipTexts::bodyNoType) : type)
        .arg(length);
}
} // namespace SipMessageText

/*
 * Loads Qt's base translation for a language and answers lookups from it, leaving the texts of
 * network classes untranslated.
 */
#include "QtTextTranslator.h"

#include <QtCore/QLibraryInfo>

bool QtTextTranslator::loadLanguage(const QString &language)
{
    const QString file = QStringLiteral("qtbase_") + language;
    // The second load runs only when the first fails: "it" looks for qtbase_it in the resources,
    // then in Qt's own translations folder.
    return load(file, QStringLiteral(":/languages"))
        || load(file, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

QString
QtTextTranslator::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    // A null string means "not found here": Qt goes on to the other installed translators and
    // finally falls back to the source text.
    if (isNetworkContext(context))
        return QString();
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

bool QtTextTranslator::isNetworkContext(const char *context)
{
    static const char *const prefixes[] = {"QAbstractSocket",
                                           "QNativeSocketEngine",
                                           "QSsl",
                                           "QHostInfo",
                                           "QHttp",
                                           "QNetwork",
                                           "QSocks5",
                                           "QLocalSocket",
                                           "QFtp",
                                           "QDnsLookup",
                                           "QTcpServer",
                                           "QUdpSocket"};
    if (!context)
        return false;
    // Matching by prefix lets one entry cover a family: "QSsl" takes in QSslSocket, "QNetwork"
    // takes in QNetworkReply.
    for (const char *prefix : prefixes) {
        if (qstrncmp(context, prefix, qstrlen(prefix)) == 0)
            return true;
    }
    return false;
}

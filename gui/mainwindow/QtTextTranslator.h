#pragma once

#include <QtCore/QTranslator>

// Qt's own texts (standard buttons, file dialogs) in the user's language.
// Network texts stay English: the CTI library and the updater pass socket and
// TLS error texts on as reasons that the window compares and logs, and shows
// in a text of its own chosen from them.
class QtTextTranslator : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    // "it", "en" or "es": the program's copy first, then Qt's installed one.
    bool loadLanguage(const QString &language);

    QString translate(const char *context,
                      const char *sourceText,
                      const char *disambiguation = nullptr,
                      int n = -1) const override;

    static bool isNetworkContext(const char *context);
};

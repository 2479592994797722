#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QUrl;

// An automatic action run at a moment of a call: open a URL or start a
// program, with the call's data filled into its placeholders.
class ZctiAction
{
public:
    enum ZEvent { EventRinging = 0, EventAnswered = 1, EventClosed = 2 };
    enum ZActionType { ActionOpenUrl = 0, ActionStartProcess = 1 };

    // Identifies an action in the store. Ordered by the 32-bit hash first, so
    // the store lists actions in hash order; the other fields keep different
    // actions with the same hash apart.
    struct Key {
        quint32 hash = 0;
        int event = 0;
        int actionType = 0;
        QString text;

        bool operator<(const Key &other) const;
        bool operator==(const Key &other) const;
    };

    ZctiAction() = default;
    ZctiAction(int event, int actionType, const QString &text);

    QString text;
    int actionType = ActionOpenUrl;
    int event = EventRinging;

    // Qt's string hash of the decimal event, the decimal type and the text.
    quint32 hashKey() const;
    Key key() const;

    // (caption, placeholder) in the order the editor offers them; captions
    // translate in the "ZctiAction" context.
    static QList<QPair<const char *, const char *>> placeHolders();
    // Placeholder name -> call value, as the call handling fills it.
    using Values = QHash<QString, QString>;

    // Why the placeholders stand where call data may not go (the program, a
    // URL's scheme or host); empty when the action is acceptable.
    QString placeholderError() const;

    // The program and its arguments with the values filled into the arguments.
    bool processCommand(const Values &values, QString &program, QStringList &arguments, QString *error) const;
    // The URL with the values percent-encoded into its path, query and fragment.
    bool url(const Values &values, QUrl &result, QString *error) const;
    // Starts the program (detached, no shell) or opens the URL.
    bool run(const Values &values, QString *error = nullptr) const;

    static constexpr char errorPlaceholderInProgram[] = QT_TRANSLATE_NOOP(
        "ZctiAction",
        "I campi della chiamata possono essere usati solo negli argomenti del processo, non nel nome del "
        "programma da avviare.");
    static constexpr char errorPlaceholderInHost[] = QT_TRANSLATE_NOOP(
        "ZctiAction",
        "I campi della chiamata possono essere usati solo nel percorso e nei parametri dell'url, non nello "
        "schema o nell'host.");
    static constexpr char errorNoProgram[] = QT_TRANSLATE_NOOP("ZctiAction", "Nessun programma da avviare.");
    static constexpr char errorBadUrl[] = QT_TRANSLATE_NOOP("ZctiAction", "L'url dell'azione non è valido.");
    static constexpr char errorStartFailed[] = QT_TRANSLATE_NOOP("ZctiAction", "Impossibile avviare l'azione.");
};

Q_DECLARE_METATYPE(ZctiAction::Key)

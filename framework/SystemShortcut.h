#pragma once

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtGui/QKeySequence>
#include <qwindowdefs.h>

class Logger;
class QWidget;

// A system-wide hot key: pressing the registered sequence anywhere emits triggered.
// This platform has no native registration back end, so every registration fails
// (and says so in the log); triggered comes only from emitSignal.
class SystemShortcut : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static constexpr char logRegister[] = "bool SystemShortcut::registerShortcut(const QKeySequence &)";
    static constexpr char logUnregister[] = "bool SystemShortcut::unregisterShortcut(const QKeySequence &)";
    static constexpr char logSetShortcut[] = "void SystemShortcut::setShortcut(QKeySequence)";
    static constexpr char logDestructor[] = "virtual SystemShortcut::~SystemShortcut()";
    static constexpr char logNoSequence[] = "No shortcut sequence passed: ";
    static constexpr char logMultiple[] = "Shortcut with multiple sequences are not supported yet";
    static constexpr char logTranslation[] = "Result of keyseq2ModKeys transaltion: ";
    static constexpr char logInvalidSequence[] = "invalid / empty keyseq";
    static constexpr char logUnregisterPrevious[] = "First unregistering previous shortcut";
    static constexpr char logRegisterNew[] = "Now trying to register new sequence ";
    static constexpr char logFailure[] = ".... FAILURE!";
    static constexpr char logUnregistering[] = "Unregistering keyseq result... ";

    explicit SystemShortcut(QObject *parent = nullptr);
    SystemShortcut(const QKeySequence &keyseq, QObject *parent = nullptr);
    SystemShortcut(QWidget *widget, QObject *parent = nullptr);
    SystemShortcut(const QKeySequence &keyseq, QWidget *widget, QObject *parent = nullptr);
    ~SystemShortcut() override;

    bool registerShortcut(const QKeySequence &keyseq);
    bool unregisterShortcut(const QKeySequence &keyseq);
    bool unregister();

    // Native modifier and key codes of each key of keyseq; false when they cannot be had.
    bool keySeq2ModsKeys(const QKeySequence &keyseq, QList<quint32> &mods, QList<quint32> &keys);

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    void emitSignal();
    void installNewEventFilter();
    void restorePrevEventFilter();

    QKeySequence currentSequence() const
    {
        return sequence;
    }
    WId nativeWindowId() const
    {
        return windowId;
    }

    // Log target, not owned; nothing is logged while it is null.
    Logger *logger = nullptr;

    // Registered (modifiers, key) codes and the object that holds each.
    static QMap<QPair<quint32, quint32>, SystemShortcut *> sModsKeys2ShortcutMap;

signals:
    void triggered();

public slots:
    void setShortcut(QKeySequence keyseq);

private:
    void attachWidget(QWidget *widget);
    bool translate(const QKeySequence &keyseq);
    void log(int priority, const QString &text);
    void log(int priority, const QString &text, const QString &detail);

    QKeySequence sequence;
    WId windowId = 0;
};

/*
 * Holds one key sequence and a window id, and installs itself as a native event filter on the
 * current thread's event dispatcher. Register and unregister requests are checked, passed to
 * translate for its log line and answered with false, so setShortcut ends with an empty sequence.
 * Every constructor goes through the one that installs the filter, and the destructor takes it off
 * again. Both look up the dispatcher of the calling thread, so the object should be destroyed on
 * the thread that made it.
 */
#include "SystemShortcut.h"

#include "Tracewell.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QThread>
#include <QtCore/QtDebug>
#include <QtWidgets/QWidget>

QMap<QPair<quint32, quint32>, SystemShortcut *> SystemShortcut::sModsKeys2ShortcutMap;

namespace
{

// The portable form, such as "Ctrl+S", does not change with the user's language, so log lines stay
// comparable.
QString text(const QKeySequence &keyseq)
{
    return keyseq.toString(QKeySequence::PortableText);
}

} // namespace

SystemShortcut::SystemShortcut(QObject *parent)
    : QObject(parent)
{
    installNewEventFilter();
}

SystemShortcut::SystemShortcut(const QKeySequence &keyseq, QObject *parent)
    : SystemShortcut(parent)
{
    // The logger is still null during construction, so this call writes no log lines; only the
    // qDebug texts of a refused sequence can appear.
    registerShortcut(keyseq);
}

SystemShortcut::SystemShortcut(QWidget *widget, QObject *parent)
    : SystemShortcut(parent)
{
    attachWidget(widget);
}

SystemShortcut::SystemShortcut(const QKeySequence &keyseq, QWidget *widget, QObject *parent)
    : SystemShortcut(parent)
{
    // Attached first, so that the window id is known by the time the sequence is registered.
    attachWidget(widget);
    registerShortcut(keyseq);
}

SystemShortcut::~SystemShortcut()
{
    log(TRWL::PRIO_INFO, QLatin1String(logDestructor));
    // An empty sequence is fine here: it costs a warning in the log and returns false.
    unregisterShortcut(sequence);
    sequence = QKeySequence();
    restorePrevEventFilter();
}

// Without a widget the window id stays 0.
void SystemShortcut::attachWidget(QWidget *widget)
{
    // Asking for the id makes the widget native.
    if (widget && !QByteArray(qVersion()).startsWith('4'))
        windowId = widget->winId();
}

bool SystemShortcut::registerShortcut(const QKeySequence &keyseq)
{
    log(TRWL::PRIO_INFO, QLatin1String(logRegister), text(keyseq));
    if (keyseq.isEmpty()) {
        log(TRWL::PRIO_INFO, QLatin1String(logNoSequence), text(keyseq));
        qDebug() << logNoSequence << text(keyseq);
        return false;
    }
    // Counts key combinations, not keys: "Ctrl+S" is one and passes, "Ctrl+K, Ctrl+S" is two and
    // is refused.
    if (keyseq.count() > 1) {
        log(TRWL::PRIO_INFO, QLatin1String(logMultiple));
        qDebug() << logMultiple;
        return false;
    }
    translate(keyseq);
    // No native back end to hand the codes to.
    return false;
}

bool SystemShortcut::unregisterShortcut(const QKeySequence &keyseq)
{
    log(TRWL::PRIO_INFO, QLatin1String(logUnregister), text(keyseq));
    if (keyseq.isEmpty()) {
        log(TRWL::PRIO_WARNING, QLatin1String(logInvalidSequence));
        return false;
    }
    translate(keyseq);
    return false;
}

void SystemShortcut::setShortcut(QKeySequence keyseq)
{
    log(TRWL::PRIO_INFO, QLatin1String(logSetShortcut));
    log(TRWL::PRIO_INFO, QLatin1String(logUnregisterPrevious), text(sequence));
    unregisterShortcut(sequence);
    // Cleared before the new attempt, so a failed registration leaves no sequence behind instead
    // of the old one.
    sequence = QKeySequence();
    log(TRWL::PRIO_INFO, QLatin1String(logRegisterNew), text(keyseq));
    if (registerShortcut(keyseq))
        sequence = keyseq;
    else
        log(TRWL::PRIO_INFO, QLatin1String(logFailure));
}

bool SystemShortcut::unregister()
{
    log(TRWL::PRIO_INFO, QLatin1String(logUnregistering), text(sequence));
    // Unlike setShortcut, this keeps the stored sequence whatever the result, which is logged as 0
    // or 1.
    const bool result = unregisterShortcut(sequence);
    log(TRWL::PRIO_INFO, QString::number(int(result)));
    return result;
}

// Appends one zero to each list per key combination, so the two stay equally long if they started
// so; "Ctrl+S" adds a single 0 to both. Entries already in the lists are kept.
bool SystemShortcut::keySeq2ModsKeys(const QKeySequence &keyseq, QList<quint32> &mods, QList<quint32> &keys)
{
    for (int i = 0; i < keyseq.count(); ++i) {
        mods.append(0);
        keys.append(0);
    }
    return false;
}

bool SystemShortcut::translate(const QKeySequence &keyseq)
{
    QList<quint32> mods;
    QList<quint32> keys;
    const bool translated = keySeq2ModsKeys(keyseq, mods, keys);
    log(TRWL::PRIO_INFO, QLatin1String(logTranslation), QString::number(int(translated)));
    return translated;
}

bool SystemShortcut::nativeEventFilter(const QByteArray &, void *, long *)
{
    // False lets the event go on to other filters and to Qt's own handling.
    return false;
}

void SystemShortcut::emitSignal()
{
    emit triggered();
}

void SystemShortcut::installNewEventFilter()
{
    // A thread without an event dispatcher gives null, and no filter is installed.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        dispatcher->installNativeEventFilter(this);
}

void SystemShortcut::restorePrevEventFilter()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        dispatcher->removeNativeEventFilter(this);
}

void SystemShortcut::log(int priority, const QString &text)
{
    if (logger)
        *logger << priority << text << TRWL::endl;
}

void SystemShortcut::log(int priority, const QString &text, const QString &detail)
{
    if (logger)
        *logger << priority << text << detail << TRWL::endl;
}

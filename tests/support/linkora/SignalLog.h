// Records every signal that an object's own class declares, in emission
// order, with its arguments. The connections are queued: the log lives in
// the test thread and is filled there while the test spins its event loop,
// so it can be read without locks while the source emits in its own thread.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QVariant>
#include <QtCore/QVector>

class SignalLog : public QObject
{
public:
    struct Entry {
        QByteArray signature; // normalised, as "sigCdrChanged(Cdr)"
        QVariantList args;
    };

    explicit SignalLog(QObject *source)
        : m_source(source)
    {
        const QMetaObject *meta = source->metaObject();
        const int base = QObject::staticMetaObject.methodCount();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            QMetaObject::connect(source, i, this, base + m_signals.size(), Qt::QueuedConnection);
            m_signals.append(method);
        }
    }

    int size() const
    {
        return m_entries.size();
    }

    // The size once every signal the source has emitted so far is logged: a
    // mark that an earlier emission still in the queue cannot pass. The
    // source's thread must be running and free.
    int mark()
    {
        if (m_source->thread() != QThread::currentThread())
            QMetaObject::invokeMethod(
                m_source,
                [] {},
                Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        return size();
    }
    const Entry &at(int index) const
    {
        return m_entries.at(index);
    }
    QList<Entry> since(int index) const
    {
        return m_entries.mid(index);
    }

    // The signatures from `from` on, in order.
    QList<QByteArray> signaturesSince(int from) const
    {
        QList<QByteArray> names;
        for (int i = from; i < m_entries.size(); ++i)
            names << m_entries.at(i).signature;
        return names;
    }

    // The first entry from `from` on with this signature, or -1.
    int indexOf(const QByteArray &signature, int from = 0) const
    {
        for (int i = from; i < m_entries.size(); ++i) {
            if (m_entries.at(i).signature == signature)
                return i;
        }
        return -1;
    }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_signals.size())
            record(m_signals.at(id), args);
        return id - m_signals.size();
    }

private:
    void record(const QMetaMethod &method, void **args)
    {
        Entry entry{method.methodSignature(), {}};
        const QList<QByteArray> types = method.parameterTypes();
        for (int i = 0; i < types.size(); ++i)
            entry.args << QVariant(QMetaType::type(types.at(i).constData()), args[i + 1]);
        m_entries.append(entry);
    }

    QObject *m_source;
    QVector<QMetaMethod> m_signals;
    QList<Entry> m_entries;
};

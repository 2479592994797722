#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QVector>

#include <functional>

class QAbstractItemModel;
class QObject;

// Tells once that a model's rows or data are about to change, so that what was
// worked out from them beforehand is dropped. Connected before a proxy connects
// itself to the model, the call comes before the proxy reacts.
class ModelChangeWatch
{
public:
    ModelChangeWatch() = default;
    ModelChangeWatch(const ModelChangeWatch &) = delete;
    ModelChangeWatch &operator=(const ModelChangeWatch &) = delete;
    ~ModelChangeWatch();

    // Calls `changed` in `context` at each change until stop().
    void watch(QAbstractItemModel *model, QObject *context, const std::function<void()> &changed);
    void stop();

private:
    QVector<QMetaObject::Connection> m_connections;
};

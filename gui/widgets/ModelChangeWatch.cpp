/*
 * Ties one callback to six change signals of a model and keeps the connections so that they can be
 * cut together. One model is watched at a time, and destruction ends the watch.
 */
#include "ModelChangeWatch.h"

#include <QtCore/QAbstractItemModel>

ModelChangeWatch::~ModelChangeWatch()
{
    stop();
}

void ModelChangeWatch::watch(QAbstractItemModel *model, QObject *context, const std::function<void()> &changed)
{
    // Without this, a second watch() would leave the callback tied to the earlier model too.
    stop();
    // dataChanged comes after the change, while the other five signals come before it, when the
    // model still has its old rows.
    m_connections << QObject::connect(model, &QAbstractItemModel::dataChanged, context, changed)
                  << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, context, changed)
                  << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, context, changed)
                  << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, context, changed)
                  << QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, context, changed)
                  << QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, context, changed);
}

void ModelChangeWatch::stop()
{
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

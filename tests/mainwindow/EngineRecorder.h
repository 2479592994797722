// What a test reads of the softphone driver: the call commands and hang-ups it was asked for,
// taken from its signals by a recorder the test attaches to it.
#pragma once

#include "ZPEngine.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

class EngineRecorder : public QObject
{
public:
    // The engine's recorder, attached on first use: attach it before the commands to record.
    static EngineRecorder *of(ZPEngine *engine)
    {
        auto *found = engine->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly);
        return found ? static_cast<EngineRecorder *>(found) : new EngineRecorder(engine);
    }

    QStringList commands;
    QList<int> hangups;

private:
    explicit EngineRecorder(ZPEngine *engine)
        : QObject(engine)
    {
        setObjectName(name());
        connect(engine, &ZPEngine::sigCallCommandRequested, this, [this](const QString &command) {
            commands << command;
        });
        connect(engine, &ZPEngine::sigHangupRequested, this, [this](int line) {
            hangups << line;
        });
    }
    static QString name()
    {
        return QStringLiteral("engineRecorder");
    }
};

// The pool of call lines. Reservation and release run under the pool lock: the API caller's
// thread places calls while the engine thread takes lines for incoming ones.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QVector>

class MoIpLine;
class ResipCallData;

class MoIpLineManager
{
public:
    MoIpLineManager() = default;
    ~MoIpLineManager();

    void allocateLineMemory(int count);
    MoIpLine *getFreeLine();
    MoIpLine *getFreeLine(int id);
    MoIpLine *getLine(int id) const;
    void releaseLine(int id);
    MoIpLine *findMatchingLine(const ResipCallData *dialogSet) const;
    int getNumberOfFreeLines() const;
    int getTotalLines() const;

private:
    mutable QMutex m_mutex;
    QVector<MoIpLine *> m_lines;
};

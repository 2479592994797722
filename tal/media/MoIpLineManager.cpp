#include "MoIpLineManager.h"

#include "MoIpLine.h"

MoIpLineManager::~MoIpLineManager()
{
    qDeleteAll(m_lines);
}

void MoIpLineManager::allocateLineMemory(int count)
{
    QMutexLocker lock(&m_mutex);
    while (m_lines.size() < count)
        m_lines.append(new MoIpLine(m_lines.size()));
}

MoIpLine *MoIpLineManager::getFreeLine()
{
    QMutexLocker lock(&m_mutex);
    for (MoIpLine *line : qAsConst(m_lines)) {
        if (line->reserveLine())
            return line;
    }
    return nullptr;
}

MoIpLine *MoIpLineManager::getFreeLine(int id)
{
    QMutexLocker lock(&m_mutex);
    if (id < 0 || id >= m_lines.size())
        return nullptr;
    return m_lines.at(id)->reserveLine() ? m_lines.at(id) : nullptr;
}

MoIpLine *MoIpLineManager::getLine(int id) const
{
    QMutexLocker lock(&m_mutex);
    return id >= 0 && id < m_lines.size() ? m_lines.at(id) : nullptr;
}

void MoIpLineManager::releaseLine(int id)
{
    QMutexLocker lock(&m_mutex);
    if (id >= 0 && id < m_lines.size())
        m_lines.at(id)->releaseLine();
}

MoIpLine *MoIpLineManager::findMatchingLine(const ResipCallData *dialogSet) const
{
    QMutexLocker lock(&m_mutex);
    for (MoIpLine *line : m_lines) {
        if (line->getSipSessionHandle() && line->getSipSessionHandle() == dialogSet)
            return line;
    }
    return nullptr;
}

int MoIpLineManager::getNumberOfFreeLines() const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (MoIpLine *line : m_lines)
        n += line->isLineAvailable() ? 1 : 0;
    return n;
}

int MoIpLineManager::getTotalLines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines.size();
}

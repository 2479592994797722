#include "ChatReconnectBackoff.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cmath>

ChatReconnectBackoff::ChatReconnectBackoff(std::function<double()> random)
    : m_random(random ? std::move(random) : [] {
        return QRandomGenerator::global()->generateDouble();
    })
{
}

int ChatReconnectBackoff::nextDelayMs()
{
    // Up to 20 % either way, so clients that lost the server together do not come back together.
    const double factor = 1.0 + spread * (2.0 * m_random() - 1.0);
    const int delay = int(std::lround(m_nominalMs * factor));
    m_nominalMs = std::min(maxDelayMs, m_nominalMs * 2);
    ++m_failures;
    return delay;
}

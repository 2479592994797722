#include "RefusalReport.h"

RefusalReport::RefusalReport(Sink sink, QObject *parent)
    : QObject(parent)
    , m_sink(std::move(sink))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RefusalReport::flush);
}

RefusalReport::~RefusalReport()
{
    flush();
}

void RefusalReport::note(const QString &line)
{
    if (m_timer.isActive()) {
        ++m_unlogged;
        return;
    }
    m_sink(line);
    m_timer.start();
}

void RefusalReport::flush()
{
    if (m_unlogged == 0)
        return;
    m_sink(QLatin1String(countedText) + QLatin1Char(' ') + QString::number(m_unlogged));
    m_unlogged = 0;
    m_timer.start();
}

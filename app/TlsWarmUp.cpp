/*
 * Requests Qt's default TLS configuration on a worker thread, which the destructor joins if
 * finish() has not.
 */
#include "TlsWarmUp.h"

#include <QtNetwork/QSslConfiguration>

TlsWarmUp::TlsWarmUp()
    : m_thread([] {
        QSslConfiguration::defaultConfiguration();
    })
{
}

TlsWarmUp::~TlsWarmUp()
{
    finish();
}

void TlsWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

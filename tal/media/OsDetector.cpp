/*
 * Answers false on the first query, caches that behind a flag and reuses it.
 */
#include "OsDetector.h"

bool OsDetector::m_osDetected = false;
bool OsDetector::m_isVista = false;

void OsDetector::detectIfWindowsVista()
{
    m_osDetected = true;
    m_isVista = false;
}

bool OsDetector::isWindowsVista()
{
    if (!m_osDetected)
        detectIfWindowsVista();
    return m_isVista;
}

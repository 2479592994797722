// Answers whether the system is Windows Vista (never, here).
#pragma once

class OsDetector
{
public:
    static void detectIfWindowsVista();
    static bool isWindowsVista();

private:
    static bool m_osDetected;
    static bool m_isVista;
};

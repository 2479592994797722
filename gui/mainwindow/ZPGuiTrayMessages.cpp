/*
 * Passes a message on to the tray icon, and drops it without notice when there is no icon object.
 */
#include "ZPGuiTrayMessages.h"

ZPGuiTrayMessages::~ZPGuiTrayMessages() = default;

void ZPGuiTrayMessages::show(QSystemTrayIcon *tray,
                             const QString &title,
                             const QString &text,
                             QSystemTrayIcon::MessageIcon icon,
                             int milliseconds)
{
    if (tray)
        tray->showMessage(title, text, icon, milliseconds);
}

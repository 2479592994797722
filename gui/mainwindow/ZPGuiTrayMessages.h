#pragma once

#include <QtCore/QString>
#include <QtWidgets/QSystemTrayIcon>

// Where the main window's tray messages go. The offscreen platform has no
// tray, so tests replace it and read what would have been shown.
class ZPGuiTrayMessages
{
public:
    virtual ~ZPGuiTrayMessages();

    virtual void show(QSystemTrayIcon *tray,
                      const QString &title,
                      const QString &text,
                      QSystemTrayIcon::MessageIcon icon,
                      int milliseconds);
};

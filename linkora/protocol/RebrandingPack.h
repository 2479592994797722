// The rebranding package as the server sends it; all empty when the server
// has none.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct RebrandingPack {
    QString filename; // the server's; not used
    QString format; // the server's; not used
    QByteArray data; // decompressed
    QString md5; // lower-case hexadecimal, computed over data
};

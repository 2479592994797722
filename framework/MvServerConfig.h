#pragma once

#include "TracewellWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

// How an SslServer listens, which certificate it presents and how it treats TLS errors.
struct MvServerConfig {
    QHostAddress address = QHostAddress(QHostAddress::Any);
    quint16 port = 0; // bound when listenMode is not 1
    quint16 portRangeFrom = 1025; // listen mode 1: first port tried
    int portRangeTo = 65535; // listen mode 1: end of the range, not itself tried
    int listenMode = 1; // 1: first free port of the range; otherwise: port
    QString privateKeyFile; // PEM, RSA or EC
    QString certificateFile; // PEM
    QByteArray keyPassPhrase; // a setting of the owner; no built-in value
    bool allowSelfSignedClientCert = false;
    bool ignoreAllSslErrors = false;
    bool disableSsl = false; // plain TCP: no certificate, no handshake
    QString loggerName = QStringLiteral("MvTcpServer");
    QString logFileName = QStringLiteral("sslsrv.log");
    WriterConfig writerConfig;
};

// The anchor of bench_startup: a bare Qt Widgets window shown, then one TLS
// handshake to the same fake server the program logs in to, verified against
// the same test CA. Prints the local time at the end of the handshake
// ("encrypted yyyy-MM-dd hh:mm:ss.zzz") and quits; exit code 1 on any error.
//
// Usage: startup_anchor <host:port> <ca.pem>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_anchor <host:port> <ca.pem>\n");
        return 1;
    }
    const QString address = QString::fromLocal8Bit(argv[1]);
    const int colon = address.lastIndexOf(QLatin1Char(':'));
    const QString host = address.left(colon);
    const quint16 port = quint16(address.mid(colon + 1).toUInt());

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QString::fromLocal8Bit(argv[2]));

    QWidget window;
    window.resize(400, 300);
    window.show();

    QSslSocket socket;
    socket.setSslConfiguration(tls);
    int code = 1;
    QObject::connect(&socket, &QSslSocket::encrypted, [&] {
        std::printf(
            "encrypted %s\n",
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8().constData());
        std::fflush(stdout);
        code = 0;
        app.quit();
    });
    QObject::connect(&socket,
                     QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors),
                     [&](const QList<QSslError> &errors) {
                         for (const QSslError &e : errors)
                             std::fprintf(stderr, "TLS error: %s\n", e.errorString().toUtf8().constData());
                     });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&] {
        std::fprintf(stderr, "socket error: %s\n", socket.errorString().toUtf8().constData());
        app.quit();
    });
    // Like the program: the connection starts from the event loop, after the window is shown.
    QTimer::singleShot(0, &socket, [&] {
        socket.connectToHostEncrypted(host, port);
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    return code;
}

/*
 * Runs a kamailio process from a configuration built as text, either a plain responder (start())
 * or a registrar and proxy with digest login (startRegistrar()). Both add TLS through addTls()
 * when given a TLS port, then call launch(), which writes the file, starts the process and waits
 * for its port to accept. The routing scripts print marked lines to the console, and readOutput()
 * sorts these into m_requests and m_replies.
 */
#include "KamailioPeer.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

namespace
{
const char kModules[] = "/usr/lib/x86_64-linux-gnu/kamailio/modules/";
}

KamailioPeer::KamailioPeer()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

KamailioPeer::~KamailioPeer()
{
    stop();
}

bool KamailioPeer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("kamailio")).isEmpty();
}

// Builds a responder that keeps no transactions: OPTIONS gets 200, other methods get 404, and ACK
// gets nothing because SIP has no reply to an ACK. The script has no reply route, so no REPLY
// lines are logged in this mode.
bool KamailioPeer::start(quint16 port,
                         quint16 tlsPort,
                         const QString &tlsCert,
                         const QString &tlsKey,
                         const QString &tlsMethod)
{
    const bool tls = tlsPort != 0;
    QString cfg = QStringLiteral(
                      "#!KAMAILIO\n"
                      "debug=2\nlog_stderror=yes\nchildren=1\ntcp_children=1\nauto_aliases=no\n"
                      "mpath=\"%1\"\n"
                      "listen=udp:127.0.0.1:%2\nlisten=tcp:127.0.0.1:%2\n")
                      .arg(QLatin1String(kModules))
                      .arg(port);
    if (tls && !addTls(cfg, tlsPort, tlsCert, tlsKey, tlsMethod))
        return false;
    cfg += QStringLiteral(
        "loadmodule \"sl.so\"\nloadmodule \"pv.so\"\nloadmodule \"xlog.so\"\nloadmodule \"textops.so\"\n"
        // Answers STUN binding requests on the SIP port.
        "loadmodule \"stun.so\"\n");
    // tcp_close_connection() in the route below comes from tcpops, so the module is loaded under
    // the same condition as the call is written.
    if (m_closeTls)
        cfg += QStringLiteral("loadmodule \"tcpops.so\"\n");
    cfg += QStringLiteral(
               "request_route {\n"
               "  xlog(\"L_ERR\", \"REQ $rm mf=$hdr(Max-Forwards) from=$fu proto=$pr t=$TV(Sn)\\n\");\n"
               "  if (is_method(\"OPTIONS\")) { sl_send_reply(\"200\", \"OK\"); %1 exit; }\n"
               "  if (!is_method(\"ACK\")) sl_send_reply(\"404\", \"Not here\");\n"
               "  exit;\n"
               "}\n")
               .arg(m_closeTls ? QStringLiteral("if (proto == TLS) tcp_close_connection();") : QString());
    return launch(cfg, tls ? tlsPort : port);
}

// Adds the listeners and the tls module to cfg and sets m_readyHost, so that launch() probes an
// address that is listened on. tls.cfg is written here because it has to exist when kamailio
// starts; tlsCert and tlsKey are file paths.
bool KamailioPeer::addTls(QString &cfg,
                          quint16 tlsPort,
                          const QString &tlsCert,
                          const QString &tlsKey,
                          const QString &tlsMethod)
{
    if (m_tlsHost.isEmpty())
        cfg += QStringLiteral("enable_tls=yes\nlisten=tls:127.0.0.1:%1\nlisten=tls:127.0.0.2:%1\n").arg(tlsPort);
    else
        cfg += QStringLiteral("enable_tls=yes\nlisten=tls:%1:%2\n").arg(m_tlsHost).arg(tlsPort);
    m_readyHost = m_tlsHost.isEmpty() ? QStringLiteral("127.0.0.1") : m_tlsHost;
    cfg += QStringLiteral("loadmodule \"tls.so\"\nmodparam(\"tls\", \"config\", \"%1/tls.cfg\")\n").arg(m_dir.path());
    QFile t(m_dir.filePath(QStringLiteral("tls.cfg")));
    if (!t.open(QIODevice::WriteOnly))
        return false;
    // Filled by number: the method stands first in the text but is %3, the third argument.
    t.write(QStringLiteral("[server:default]\nmethod = %3\nverify_certificate = no\nrequire_certificate = no\n"
                           "certificate = %1\nprivate_key = %2\n"
                           // The server takes whatever the client offers: what is refused is refused by it.
                           "cipher_list = DEFAULT:@SECLEVEL=0\n")
                .arg(tlsCert, tlsKey, tlsMethod)
                .toUtf8());
    return true;
}

bool KamailioPeer::startRegistrar(quint16 port,
                                  const QString &user,
                                  const QString &password,
                                  quint16 tlsPort,
                                  const QString &tlsCert,
                                  const QString &tlsKey)
{
    QString cfg = QStringLiteral(
                      "#!KAMAILIO\n"
                      "debug=2\nlog_stderror=yes\nchildren=2\ntcp_children=1\nauto_aliases=no\n"
                      "mpath=\"%1\"\n"
                      "listen=udp:127.0.0.1:%2\nlisten=tcp:127.0.0.1:%2\n")
                      .arg(QLatin1String(kModules))
                      .arg(port);
    if (tlsPort != 0 && !addTls(cfg, tlsPort, tlsCert, tlsKey, QStringLiteral("TLSv1.2+")))
        return false;
    // registrar binds to usrloc, so usrloc is loaded before it; a modparam line likewise has to
    // follow the loading of its module.
    for (const char *m : {"tm", "sl", "pv", "xlog", "textops", "siputils", "maxfwd", "usrloc", "registrar", "auth"})
        cfg += QStringLiteral("loadmodule \"%1.so\"\n").arg(QLatin1String(m));
    // Short bindings, so a test sees the client refresh.
    cfg += QStringLiteral(
        "modparam(\"registrar\", \"min_expires\", 1)\nmodparam(\"registrar\", \"default_expires\", 4)\n");
    // nathelper sends its SIP pings to contacts that carry the branch flag given in sipping_bflag.
    // The 7 must match setbflag(7) in the REGISTER branch, which runs before save() so that the
    // flag is stored with the contact.
    if (m_pingContacts) {
        cfg += QStringLiteral(
            "loadmodule \"kex.so\"\nloadmodule \"nathelper.so\"\nmodparam(\"nathelper\", \"natping_interval\", 1)\n"
            "modparam(\"nathelper\", \"ping_nated_only\", 0)\nmodparam(\"nathelper\", \"sipping_bflag\", 7)\n"
            "modparam(\"nathelper\", \"sipping_from\", \"sip:pinger@127.0.0.1\")\n");
    }
    cfg += QStringLiteral("reply_route {\n  xlog(\"L_ERR\", \"REPLY $rs $rm from=$si ua=$hdr(User-Agent)\\n\");\n}\n");
    cfg += QStringLiteral(
               "request_route {\n"
               "  xlog(\"L_ERR\", \"REQ $rm mf=$hdr(Max-Forwards) from=$fu proto=$pr t=$TV(Sn) ru=$ru ct=$hdr(Contact) "
               "auth=$au ua=$hdr(User-Agent)\\n\");\n"
               // A text message's body, to compare what reached the PBX.
               "  if (is_method(\"MESSAGE\")) xlog(\"L_ERR\", \"BODY $rb\\n\");\n"
               "  if (!mf_process_maxfwd_header(\"10\")) { sl_send_reply(\"483\", \"Too Many Hops\"); exit; }\n"
               "  if (has_totag()) { t_relay(); exit; }\n"
               "  if (is_method(\"CANCEL\")) { if (t_check_trans()) t_relay(); exit; }\n"
               "  if (is_method(\"ACK\")) { if (t_check_trans()) t_relay(); exit; }\n"
               "  if (is_method(\"OPTIONS\") && $rU == $null) { sl_send_reply(\"200\", \"OK\"); exit; }\n"
               "  if (is_method(\"REGISTER\")) {\n"
               "    if ($fU != \"%1\") { sl_send_reply(\"403\", \"Unknown user\"); exit; }\n"
               "    if (!pv_www_authenticate(\"$td\", \"%2\", \"0\")) { www_challenge(\"$td\", \"0\"); exit; }\n"
               "    %4\n"
               "    if (!save(\"location\")) sl_reply_error();\n"
               "    exit;\n"
               "  }\n"
               "  if ($rd == \"127.0.0.1\" && ($rp == %3 || $rp == $null)) {\n"
               "    if (!lookup(\"location\")) { sl_send_reply(\"404\", \"Not Found\"); exit; }\n"
               "  }\n"
               "  t_relay();\n"
               "  exit;\n"
               "}\n")
               .arg(user, password)
               .arg(port)
               .arg(m_pingContacts ? QStringLiteral("setbflag(7);") : QString());
    return launch(cfg, tlsPort != 0 ? tlsPort : port);
}

bool KamailioPeer::launch(const QString &cfg, quint16 readyPort)
{
    QFile f(m_dir.filePath(QStringLiteral("kamailio.cfg")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(cfg.toUtf8());
    // Closing flushes the text to the file before kamailio opens it.
    f.close();

    QObject::connect(&m_process, &QProcess::readyRead, [this] {
        readOutput();
    });
    // -DD keeps kamailio in the foreground, so QProcess follows the main process and stop() can
    // reach it. The working folder, runtime folder and pid file lie in m_dir, which keeps
    // instances apart.
    m_process.start(QStringLiteral("kamailio"),
                    {QStringLiteral("-f"),
                     f.fileName(),
                     QStringLiteral("-DD"),
                     QStringLiteral("-E"),
                     QStringLiteral("-m"),
                     QStringLiteral("32"),
                     QStringLiteral("-M"),
                     QStringLiteral("8"),
                     QStringLiteral("-w"),
                     m_dir.path(),
                     QStringLiteral("-Y"),
                     m_dir.path(),
                     QStringLiteral("-P"),
                     m_dir.filePath(QStringLiteral("kamailio.pid"))});
    if (!m_process.waitForStarted(5000))
        return false;
    // Ready once the TCP listener accepts.
    QElapsedTimer t;
    t.start();
    // Ends early when the process dies. qWait() runs the event loop between probes, which lets
    // readOutput() collect text meanwhile.
    while (t.elapsed() < 10000 && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        // A bare TCP connection is enough, so the same probe serves a TLS port without a
        // handshake.
        probe.connectToHost(m_readyHost, readyPort);
        if (probe.waitForConnected(200))
            return true;
        QTest::qWait(100);
    }
    // Takes in the last console text so that log() can show why the start failed; a process still
    // running is left to stop() or the destructor.
    readOutput();
    return false;
}

// Kills the process if terminate() has not ended it within five seconds. The log and both lists
// are kept and stay readable.
void KamailioPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Keeps the whole text in m_log and stores marked lines from the marker on, dropping whatever
// kamailio printed ahead of it.
void KamailioPeer::readOutput()
{
    const QString out = QString::fromUtf8(m_process.readAll());
    m_log += out;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const int at = line.indexOf(QLatin1String("REQ "));
        if (at >= 0)
            m_requests.append(line.mid(at).trimmed());
        const int reply = line.indexOf(QLatin1String("REPLY "));
        if (reply >= 0)
            m_replies.append(line.mid(reply).trimmed());
    }
}

// waitForReadyRead(0) takes in output already waiting in the pipe without blocking, so a caller
// that does not run the event loop still sees it. The list is never cleared, so a test looking for
// a new reply has to allow for older ones.
QStringList KamailioPeer::replies()
{
    m_process.waitForReadyRead(0);
    readOutput();
    return m_replies;
}

QStringList KamailioPeer::requests()
{
    m_process.waitForReadyRead(0);
    readOutput();
    return m_requests;
}

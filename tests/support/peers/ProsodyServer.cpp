/*
 * Runs a prosody XMPP server on loopback with a generated configuration, certificates and two
 * small Lua modules. setUp() has to come first: it makes the certificates, writes the
 * configuration and registers the users. start() then launches the process and, when that fails,
 * writes a configuration with another port and tries again. Configuration, accounts and log share
 * m_dir, so the accounts survive a change of port. Failures in these steps leave their reason in
 * m_error.
 */
#include "ProsodyServer.h"

#include "TestTools.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <csignal>

ProsodyServer::ProsodyServer() = default;

ProsodyServer::~ProsodyServer()
{
    stop();
}

bool ProsodyServer::available()
{
    return TestTools::available(QStringLiteral("prosody")) && TestTools::available(QStringLiteral("prosodyctl"));
}

QString ProsodyServer::caPath() const
{
    return m_certs.certificatePath(QStringLiteral("ca"));
}

bool ProsodyServer::setUp(const QStringList &localhostUsers, const QString &password)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // untrusted.test gets a certificate from "untrusted-ca" instead of the CA that caPath() names,
    // so a client trusting only the latter has a host to refuse.
    if (!m_certs.generate(m_caCertificate, m_caKey)
        || !m_certs.makeSigned(QStringLiteral("untrusted-server"),
                               QStringLiteral("untrusted.test"),
                               QStringLiteral("untrusted-ca"),
                               TestCertificates::ServerAuth)) {
        m_error = m_certs.errorString();
        return false;
    }
    QStringList members;
    for (const QString &user : localhostUsers)
        members << user + QStringLiteral("@localhost");
    // The configuration must exist before registerUser(), because prosodyctl finds the data folder
    // through it.
    if (!writeConfig(members))
        return false;
    for (const QString &user : localhostUsers) {
        if (!registerUser(user, QStringLiteral("localhost"), password))
            return false;
    }
    return true;
}

namespace
{
// The PBX's archive speaks urn:xmpp:mam:1, prosody's mod_mam only urn:xmpp:mam:2:
// this module answers mam:1 queries from the same archive, renaming the
// namespaces on the way in and out.
const char kMam1Module[] = R"lua(
local filters = require "util.filters";
local MAM1, MAM2 = "urn:xmpp:mam:1", "urn:xmpp:mam:2";

local function renamed(stanza)
    if stanza.name == "message" or stanza.name == "iq" then
        for _, child in ipairs(stanza.tags) do
            if child.attr.xmlns == MAM2 and (child.name == "result" or child.name == "fin") then
                child.attr.xmlns = MAM1;
            end
        end
    end
    return stanza;
end

module:hook("resource-bind", function(event)
    filters.add_filter(event.session, "stanzas/out", renamed);
end);

module:hook("iq-set/self/" .. MAM1 .. ":query", function(event)
    local query = event.stanza:get_child("query", MAM1);
    query.attr.xmlns = MAM2;
    local form = query:get_child("x", "jabber:x:data");
    if form then
        for field in form:childtags("field") do
            local value = field:get_child("value");
            if field.attr.var == "FORM_TYPE" and value then value[1] = MAM2; end
        end
    end
    return module:fire_event("iq-set/self/" .. MAM2 .. ":query", event);
end);
)lua";

// One log line per refused login, so tests can count the attempts.
const char kAuthLogModule[] = R"lua(
module:hook("authentication-failure", function(event)
    module:log("info", "Login refused");
end);
)lua";
} // namespace

// Reads the log file anew on each call and counts occurrences of text, not lines. Refused logins
// can be counted because the configuration logs from level info, the level mod_authlog uses.
int ProsodyServer::logCount(const QByteArray &text) const
{
    return TestTools::readFile(m_dir.filePath(QStringLiteral("prosody.log"))).count(text);
}

// Picks a port on each call, so m_port is settled only once start() has returned true.
bool ProsodyServer::writeConfig(const QStringList &groupMembers)
{
    const QString dir = m_dir.path();
    m_port = freeLocalPort();
    // OpenSSL refuses old protocol versions above security level 0, so setting m_tlsProtocol also
    // widens the ciphers. When it is empty, prosody's own TLS defaults apply.
    const QString tlsLimit = m_tlsProtocol.isEmpty()
        ? QString()
        : QStringLiteral(" protocol = \"%1\"; ciphers = \"ALL:@SECLEVEL=0\";").arg(m_tlsProtocol);
    auto host = [&](const QString &name, const QString &cert) {
        // Without an ssl block prosody searches the certificates folder by itself; the
        // configuration points that at the empty no-certificates folder, so the host really has
        // none.
        if (m_noCertificate)
            return QStringLiteral("VirtualHost \"%1\"\n").arg(name);
        return QStringLiteral("VirtualHost \"%1\"\n  ssl = { certificate = \"%2\"; key = \"%3\";%4 }\n")
            .arg(name, m_certs.certificatePath(cert), m_certs.keyPath(cert), tlsLimit);
    };
    // Global options have to stand before the first VirtualHost line, since what follows such a
    // line belongs to that host. The host blocks are joined on after the arg() calls, so their
    // paths are not scanned for placeholders.
    const QString config =
        QStringLiteral(
            "run_as_root = true\nprosody_user = \"root\"\nprosody_group = \"root\"\ndaemonize = false\n"
            "pidfile = \"%1/prosody.pid\"\ndata_path = \"%1/data\"\ncertificates = \"%1/no-certificates\"\n"
            "log = { { levels = { min = \"info\" }, to = \"file\", filename = \"%1/prosody.log\" } }\n"
            "interfaces = { \"127.0.0.1\" }\nc2s_ports = { %2 }\ns2s_ports = { }\nc2s_direct_tls_ports = { }\n"
            "http_ports = { }\nhttps_ports = { }\ncomponent_ports = { }\n"
            "c2s_require_encryption = true\nallow_registration = false\n"
            "authentication = \"internal_hashed\"\n"
            "storage = { archive = \"%3\" }\narchive_expires_after = \"never\"\n"
            "default_archive_policy = true\nmax_archive_query_results = 50\nstorage_archive_item_limit = 1000000\n"
            "groups_file = \"%1/groups.txt\"\n"
            "plugin_paths = { \"%1/modules\" }\n"
            "modules_enabled = { \"roster\", \"saslauth\", \"tls\", \"disco\", \"carbons\", \"ping\", \"mam\", "
            "\"mam1\", \"authlog\", "
            "\"vcard_legacy\", \"vcard\", \"offline\", \"groups\" }\n"
            "modules_disabled = { \"posix\", \"s2s\", \"admin_shell\" }\n"
            "limits = { c2s = { rate = \"10mb/s\" } }\n")
            .arg(dir)
            .arg(m_port)
            .arg(m_archiveStorage)
        + host(QStringLiteral("localhost"), QStringLiteral("server"))
        + host(QStringLiteral("other.test"), QStringLiteral("server"))
        + host(QStringLiteral("untrusted.test"), QStringLiteral("untrusted-server"));
    QByteArray groups = "[Chat]\n";
    for (const QString &member : groupMembers)
        groups += member.toUtf8() + '\n';
    QDir().mkpath(dir + QStringLiteral("/modules"));
    QDir().mkpath(dir + QStringLiteral("/no-certificates"));
    // The file names matter: prosody finds the enabled modules mam1 and authlog as mod_mam1.lua
    // and mod_authlog.lua in plugin_paths.
    if (!TestTools::writeFile(dir + QStringLiteral("/modules/mod_mam1.lua"), kMam1Module)
        || !TestTools::writeFile(dir + QStringLiteral("/modules/mod_authlog.lua"), kAuthLogModule)
        || !TestTools::writeFile(dir + QStringLiteral("/prosody.cfg.lua"), config.toUtf8())
        || !TestTools::writeFile(dir + QStringLiteral("/groups.txt"), groups)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    return true;
}

// Runs prosodyctl on the server's own configuration file, so the account lands in the data folder
// the server will use; the server need not be running.
bool ProsodyServer::registerUser(const QString &user, const QString &host, const QString &password)
{
    const TestTools::Result r = TestTools::run(QStringLiteral("prosodyctl"),
                                               {QStringLiteral("--config"),
                                                m_dir.filePath(QStringLiteral("prosody.cfg.lua")),
                                                QStringLiteral("register"),
                                                user,
                                                host,
                                                password});
    if (!r.ok())
        m_error = QString::fromUtf8(r.describe());
    return r.ok();
}

// Makes up to five tries, each with a fresh QProcess. Standard output is appended to prosody.out,
// so earlier tries stay readable, and after the last failure m_error carries the final 2000 bytes
// of the log.
bool ProsodyServer::start()
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("prosody.out")), QIODevice::Append);
        m_process->start(QStringLiteral("prosody"),
                         {QStringLiteral("--config"), m_dir.filePath(QStringLiteral("prosody.cfg.lua"))});
        if (m_process->waitForStarted(10000) && waitForPort())
            return true;
        stop();
        // The port may have been taken in the meantime: another one.
        if (!writeConfig(QString::fromUtf8(TestTools::readFile(m_dir.filePath(QStringLiteral("groups.txt"))))
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             .mid(1)))
            return false;
    }
    m_error = QStringLiteral("prosody did not start: ")
        + QString::fromUtf8(TestTools::readFile(m_dir.filePath(QStringLiteral("prosody.log"))).right(2000));
    return false;
}

// Prosody counts as ready once m_port accepts a TCP connection; no XMPP is exchanged.
bool ProsodyServer::waitForPort()
{
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(500))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// SIGSTOP freezes the process while the kernel keeps its sockets open, so clients stay connected
// to a server that does not answer; SIGCONT lets it go on. Nothing happens when no server runs.
void ProsodyServer::pause(bool paused)
{
    if (m_process && m_process->state() == QProcess::Running)
        ::kill(pid_t(m_process->processId()), paused ? SIGSTOP : SIGCONT);
}

void ProsodyServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // A process halted by SIGSTOP does not act on SIGTERM until it is continued, so without
        // this a paused server would use up the ten seconds and be killed.
        pause(false);
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // With the object gone, a second stop() returns at once and pause() does nothing until the
    // next start().
    m_process.reset();
}

/*
 * Turns a text script into the behaviour of a FakeCtiServer. parse() sorts the lines into
 * configuration, which it tries out on a server that never listens, and steps, which it stores
 * ready to send. apply() then replays the configuration on the real server and connects each step
 * to the server's signals. runCommand() is separate from this and acts at once on a running
 * server.
 */
#include "FakeCtiScript.h"

#include "FakeCtiServer.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

namespace
{

// words("on Login send <a b/>", 4) gives "on", "Login", "send" and "<a b/>", so blanks inside the
// XML survive. A shorter line gives a shorter list, which is why callers test size() before at().
QStringList words(const QString &line, int count)
{
    // The first count - 1 words, then the rest of the line as one.
    QStringList parts;
    QString rest = line.trimmed();
    for (int i = 0; i < count - 1 && !rest.isEmpty(); ++i) {
        const int space = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
        // Without a further blank the whole rest is the last word, and the empty rest ends the
        // loop.
        parts << (space < 0 ? rest : rest.left(space));
        rest = space < 0 ? QString() : rest.mid(space).trimmed();
    }
    if (!rest.isEmpty())
        parts << rest;
    return parts;
}

// For script steps this runs during parsing, so a step that fires several times sends the same
// UUID and time stamp each time. runCommand() builds a new envelope for each command.
QString wrapped(const QString &xml)
{
    return xml.startsWith(QLatin1String("<ZCTI>")) ? xml : FakeCtiServer::envelope(xml);
}

// Runs twice for each configuration line: in parse() on the probe, to find mistakes, and in
// apply() on the real server. apply() passes no error pointer, hence the null checks.
bool applySetup(FakeCtiServer &server, const QString &line, QString *error)
{
    const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // value() gives an empty string for a missing word, so short lines need no length checks and
    // simply match no keyword.
    const QString command = w.value(0);
    if (command == QLatin1String("certificate")) {
        const QString mode = w.value(1);
        if (mode == QLatin1String("trusted"))
            server.setCertificateMode(FakeCtiServer::Trusted);
        else if (mode == QLatin1String("untrusted"))
            server.setCertificateMode(FakeCtiServer::Untrusted);
        else if (mode == QLatin1String("wronghost"))
            server.setCertificateMode(FakeCtiServer::WrongHost);
        else {
            if (error)
                *error = QStringLiteral("certificate trusted|untrusted|wronghost");
            return false;
        }
        return true;
    }
    if (command == QLatin1String("banner")) {
        if (w.value(1) == QLatin1String("off"))
            server.setBannerEnabled(false);
        else
            server.setBanner(w.value(1), w.value(2, QStringLiteral("4.0")));
        // "banner 5.1" announces API 5.1 with the default minimum of 4.0.
        return true;
    }
    if (command == QLatin1String("keepalive")) {
        server.setAutoAckKeepAlive(w.value(1) != QLatin1String("off"));
        return true;
    }
    if (command == QLatin1String("login")) {
        const QString kind = w.value(1);
        if (kind == QLatin1String("silent")) {
            server.setLoginReply(FakeCtiServer::LoginReply::silent());
            return true;
        }
        if (kind == QLatin1String("refuse")) {
            // Split again into four parts so that the reason keeps its blanks: "login refuse 3
            // Wrong password" gives 3 and "Wrong password".
            const QStringList parts = words(line, 4);
            server.setLoginReply(FakeCtiServer::LoginReply::refuse(parts.value(2).toInt(), parts.value(3)));
            return true;
        }
        if (kind != QLatin1String("accept")) {
            if (error)
                *error = QStringLiteral("login accept|refuse|silent");
            return false;
        }
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        for (const QString &pair : w.mid(2)) {
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first '=', so "message=a=b" sets the message to "a=b". A
            // value can't contain blanks, as the line was split at them.
            const QString value = pair.section(QLatin1Char('='), 1);
            if (key == QLatin1String("exten"))
                reply.exten = value;
            else if (key == QLatin1String("first"))
                reply.firstName = value;
            else if (key == QLatin1String("last"))
                reply.lastName = value;
            else if (key == QLatin1String("ccrole"))
                reply.ccRole = value;
            else if (key == QLatin1String("features"))
                reply.features = value.split(QLatin1Char(','));
            else if (key == QLatin1String("capabilities"))
                reply.capabilities = value;
            else if (key == QLatin1String("chatid"))
                reply.chatId = value;
            else if (key == QLatin1String("message"))
                reply.loginMessage = value;
            else {
                if (error)
                    *error = QStringLiteral("unknown login field ") + key;
                return false;
            }
        }
        // Set only after the whole line has been read, so an unknown field leaves the server's
        // login reply as it was.
        server.setLoginReply(reply);
        return true;
    }
    if (error)
        *error = QStringLiteral("unknown command ") + command;
    return false;
}

} // namespace

// Replaces the previous script. On a bad line it stops there and keeps what came before, so the
// result has to be checked before apply().
bool FakeCtiScript::parse(const QString &text, QString *error)
{
    m_setup.clear();
    m_steps.clear();
    FakeCtiServer probe; // checks the configuration lines without listening
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString why;
        bool ok = true;
        // The longer form is tried first. It adds nothing when it does not match, and the plain
        // form then gets its turn.
        if (line.startsWith(QLatin1String("on ")) && parseFilteredReply(line)) {
            continue;
        } else if (line.startsWith(QLatin1String("on "))) {
            const QStringList w = words(line, 4);
            ok = w.size() == 4 && w.at(2) == QLatin1String("send");
            if (ok)
                m_steps.append({Step::OnRequest, w.at(1), 0, wrapped(w.at(3)), QString()});
            why = QStringLiteral("on <tag> send <xml>");
        } else if (line.startsWith(QLatin1String("after-login "))) {
            // "send" needs a fourth word and "drop" must have none, so "after-login 100 drop now"
            // is refused.
            const QStringList w = words(line, 4);
            bool number = false;
            const int delay = w.value(1).toInt(&number);
            if (number && w.value(2) == QLatin1String("send") && w.size() == 4)
                m_steps.append({Step::AfterLoginSend, QString(), delay, wrapped(w.at(3)), QString()});
            else if (number && w.value(2) == QLatin1String("drop") && w.size() == 3)
                m_steps.append({Step::AfterLoginDrop, QString(), delay, QString(), QString()});
            else
                ok = false;
            why = QStringLiteral("after-login <ms> send <xml> | after-login <ms> drop");
        } else {
            ok = applySetup(probe, line, &why);
            // The text is kept and not its effect, because the probe is thrown away and apply()
            // has to run the line again.
            if (ok)
                m_setup.append(line);
        }
        if (!ok) {
            // n counts from 0, while the message counts lines from 1.
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        }
    }
    return true;
}

bool FakeCtiScript::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

// Steps are copied into the handlers, so the script may go away while the server lives on. Each
// call adds new connections: applying a script twice to the same server would answer each request
// twice.
void FakeCtiScript::apply(FakeCtiServer &server) const
{
    for (const QString &line : m_setup)
        applySetup(server, line, nullptr);
    FakeCtiServer *s = &server;
    for (const Step &step : m_steps) {
        if (step.kind == Step::OnRequest) {
            // The server emits requestReceived before it gives its own answer, so the scripted
            // text goes out first. send() reaches every encrypted client, not only the one that
            // asked.
            QObject::connect(s, &FakeCtiServer::requestReceived, s, [s, step](const FakeCtiServer::Request &request) {
                if (request.tag == step.tag && (step.contains.isEmpty() || request.text.contains(step.contains)))
                    s->send(step.xml);
            });
            continue;
        }
        // The signal comes after the login reply has been written. Even a delay of 0 goes through
        // the event loop, so the step follows that reply.
        QObject::connect(s, &FakeCtiServer::loginAccepted, s, [s, step] {
            QTimer::singleShot(step.delayMs, s, [s, step] {
                if (step.kind == Step::AfterLoginSend)
                    s->send(step.xml);
                else
                    s->dropConnection();
            });
        });
    }
}

// Matches lines such as "on Search with 555 send <x/>", six words with the XML last. False only
// means "not this form", so no error text is set.
bool FakeCtiScript::parseFilteredReply(const QString &line)
{
    const QStringList w = words(line, 6);
    if (w.size() != 6 || w.at(2) != QLatin1String("with") || w.at(4) != QLatin1String("send"))
        return false;
    m_steps.append({Step::OnRequest, w.at(1), 0, wrapped(w.at(5)), w.at(3)});
    return true;
}

bool FakeCtiScript::runCommand(FakeCtiServer &server, const QString &line, QString *error)
{
    const QStringList w = words(line, 2);
    if (w.value(0) == QLatin1String("send") && w.size() == 2) {
        server.send(wrapped(w.at(1)));
        return true;
    }
    bool sized = false;
    const int bytes = w.value(1).toInt(&sized);
    // "flood abc" and negative sizes fall through to the usage error, while "flood 0" sends just
    // the unfinished start.
    if (w.value(0) == QLatin1String("flood") && w.size() == 2 && sized && bytes >= 0) {
        QByteArray flood = FakeCtiServer::envelope(QStringLiteral("<PhoneBookList>")).toUtf8();
        // "<PhoneBookList>" is 15 characters long. Cutting right after it removes the closing
        // Response and ZCTI tags, so the receiver never sees the message end.
        flood.truncate(flood.indexOf("<PhoneBookList>") + 15);
        flood.append(bytes, 'x');
        server.sendBytes(flood);
        return true;
    }
    if (w.value(0) == QLatin1String("drop") && w.size() == 1) {
        server.dropConnection();
        return true;
    }
    if (error)
        *error = QStringLiteral("send <xml> | flood <bytes> | drop");
    return false;
}

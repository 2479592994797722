// A scripted session for the fake CTI server, one command a line:
//
//   # comment
//   certificate trusted|untrusted|wronghost
//   banner <api> [<minapi>]          banner off
//   login accept [exten=201] [first=..] [last=..] [ccrole=..] [features=A,B]
//                [capabilities=zcti_pro] [chatid=..] [message=..]
//   login refuse <exit code> <reason>
//   login silent
//   keepalive auto|off
//   on <request tag> send <xml>      answers every request with that tag
//   on <request tag> with <text> send <xml>
//                                    only those whose text holds <text> (no blanks)
//   after-login <ms> send <xml>      after every accepted login
//   after-login <ms> drop
//
// An <xml> that does not start with "<ZCTI>" is put into the server's
// envelope (Response, fresh UUID and time stamp).
//
// Commands run at once on a running server (runCommand), one a line:
//   send <xml>                       to every connected client
//   flood <bytes>                    a message that never ends: an envelope's
//                                    start, then that many bytes of filler
//   drop                             closes every client connection
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class FakeCtiServer;

class FakeCtiScript
{
public:
    // False, with the line and what is wrong in `error`, on a bad line.
    bool parse(const QString &text, QString *error = nullptr);
    bool load(const QString &path, QString *error = nullptr);
    // Configures the server and keeps answering as the script says while
    // the server lives.
    void apply(FakeCtiServer &server) const;
    // One command line (above); false, with what is wrong in `error`, when
    // it is not one.
    static bool runCommand(FakeCtiServer &server, const QString &line, QString *error = nullptr);

private:
    struct Step {
        enum Kind { OnRequest, AfterLoginSend, AfterLoginDrop };
        Kind kind;
        QString tag;
        int delayMs = 0;
        QString xml;
        QString contains; // OnRequest: only requests whose text holds it
    };
    bool parseFilteredReply(const QString &line);
    QList<QString> m_setup; // the configuration lines, applied in order
    QList<Step> m_steps;
};

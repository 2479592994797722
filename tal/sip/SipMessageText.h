// Texts read out of received SIP messages, shared by the handler's concern files (which
// include the stack's headers anyway).
#pragma once

#include <QtCore/QString>

#include <sofia-sip/sip.h>

namespace SipMessageText
{
// "scheme:user@host" of a URL; empty for none.
QString aorOf(const url_t *url);
// The whole URI of a URL, port and parameters kept, headers left out: an address to send a
// request to. Empty for none.
QString uriOf(const url_t *url);
// A body as the logs show it: its type and length, never its text.
QString describe(const QString &type, int length);
// The body as Latin-1 text; empty without one.
QString bodyOf(const sip_t *sip);
// The body decoded by its Content-Type charset, UTF-8 when none is named.
QString decodedBodyOf(const sip_t *sip);
// "type/subtype" of the Content-Type, empty without one.
QString contentTypeOf(const sip_t *sip);
// Host of the first Contact header; empty without one.
QString contactHostOf(const sip_t *sip);
} // namespace SipMessageText

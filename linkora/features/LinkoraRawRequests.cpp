// Requests without a message class of their own (queues, desk-phone
// commands): their callers write the body, escaping every value they put
// into it (xmlTextElement), and this wraps it in the request envelope.
#include "Linkora.h"

#include "SessionRequests.h"

bool Linkora::sendPlainRequest(const QString &body)
{
    return sendRequest(PlainRequestMessage(body).toXml(m_apiVersion), false);
}

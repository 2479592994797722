#pragma once

#include <QtCore/QString>

namespace MUFW::XMLMSG
{

// Base of the update-protocol messages; each lives on the sender's stack for one send.
class MUFWXmlMessage
{
public:
    virtual QString serializeHeader();
    virtual QString serializeFooter();
    virtual QString serializeBody() = 0;

    QString toXml();

    // <tag>text</tag>, the text escaped (non-ASCII too: the request travels as Latin-1).
    static QString element(const QString &tag, const QString &text);

protected:
    ~MUFWXmlMessage() = default;
};

} // namespace MUFW::XMLMSG

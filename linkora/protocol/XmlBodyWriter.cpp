#include "XmlBodyWriter.h"

XmlBodyWriter::XmlBodyWriter()
    : m_writer(&m_text)
{
}

QString XmlBodyWriter::emptyElement(const QString &name)
{
    XmlBodyWriter body;
    // writeEmptyElement would leave "/>" to the next write; closing an
    // empty start element writes it at once.
    body.xml().writeStartElement(name);
    body.xml().writeEndElement();
    return body.text();
}

QString XmlBodyWriter::textElements(const QString &top, std::initializer_list<std::pair<QString, QString>> children)
{
    XmlBodyWriter body;
    body.xml().writeStartElement(top);
    for (const auto &child : children)
        body.xml().writeTextElement(child.first, child.second);
    body.xml().writeEndElement();
    return body.text();
}

// The body writer of every message: a QXmlStreamWriter over a QString with
// default settings, so a body is one line, without a declaration, with
// element texts escaped and empty elements in the short form.
#pragma once

#include <QtCore/QString>
#include <QtCore/QXmlStreamWriter>

#include <initializer_list>
#include <utility>

class XmlBodyWriter
{
public:
    XmlBodyWriter();
    XmlBodyWriter(const XmlBodyWriter &) = delete;
    XmlBodyWriter &operator=(const XmlBodyWriter &) = delete;

    QXmlStreamWriter &xml()
    {
        return m_writer;
    }
    QString text() const
    {
        return m_text;
    }

    // "<name/>"
    static QString emptyElement(const QString &name);
    // "<top><name>text</name>...</top>", children in the order given.
    static QString textElements(const QString &top, std::initializer_list<std::pair<QString, QString>> children);

private:
    QString m_text; // before m_writer: the writer points at it
    QXmlStreamWriter m_writer;
};

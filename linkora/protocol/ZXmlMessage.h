// Base of every CTI message: the envelope fields, the envelope writer and
// the serialiser.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringView>

// "<name>", "</name>" and "<name/>".
QString xmlStartTag(const QString &name);
QString xmlEndTag(const QString &name);
QString xmlEmptyTag(const QString &name);
// "<name>value</name>" with the value escaped: how a hand-written body
// (PlainRequestMessage) carries any value.
QString xmlTextElement(const QString &name, const QString &value);

class ZXmlMessage
{
public:
    ZXmlMessage() = default;
    ZXmlMessage(const ZXmlMessage &) = default;
    ZXmlMessage &operator=(const ZXmlMessage &) = default;

    // Envelope before the body: a fresh UUID and the current UTC time at
    // every call.
    virtual QString getXmlHeader() const;
    virtual QString getXmlFooter() const;
    virtual QString getXmlBody() const = 0;
    // Appends the body to `out`; a message that can write it in place
    // spares the copy of it.
    virtual void appendXmlBody(QString &out) const;
    virtual ~ZXmlMessage();

    // Stores `apiVersion` (the body writers read it) and returns header,
    // body and footer as one line.
    QString toXml(const QString &apiVersion);
    // Reads uuid, timestamp and apiVersion from an inbound text; leaves
    // every other field alone.
    void parseHeader(const QString &xml);
    // The same from the three envelope texts, already read and decoded.
    void setHeader(const QString &uuidText, QStringView timestampText, const QString &apiText);
    // The envelope's time-stamp text of a UTC time, as the header writes it.
    static QString envelopeTime(const QDateTime &utc);

    bool valid = true;
    QString errorString = QStringLiteral("Unknown error");
    QString uuid; // of an inbound message; never written
    QDateTime timestamp; // of an inbound message, UTC; never written
    QString apiVersion = QStringLiteral("4.2");
};

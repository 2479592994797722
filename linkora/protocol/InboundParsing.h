// Common steps of the inbound parsers: field lookups in a whole text,
// the tolerant conversions, the request-failure step and the API-version
// gates. Every lookup starts at the beginning of the given text and gives
// the empty text for an absent element; no conversion ever fails.
#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QVarLengthArray>

#include <array>

class ZXmlMessage;

namespace InboundParsing
{

// Inner text of the first `tag` element, entities decoded.
QString text(const QString &xml, const QString &tag);

// The first "<" of the `size` characters at `data` at or after `from`, or -1.
int nextOpen(const QChar *data, int from, int size);

// The tags of one text, found in one pass, for a parser that looks up
// many fields of which most are absent: text(tag) gives what
// InboundParsing::text(xml, tag) gives, without a search of the whole text
// for each absent one. The text must outlive the index.
class FieldIndex
{
public:
    explicit FieldIndex(const QString &xml);
    QString text(const QString &tag) const;
    // The same as a view: of the indexed text when the value needs no
    // decoding (the usual one), else of `decoded`, which then holds it.
    QStringView textView(const QString &tag, QString &decoded) const;

private:
    // A tag's name, at its '<'. `key` packs the name's size and its first
    // and last characters: most names that differ differ there, so a search
    // compares one number per tag.
    struct Entry {
        QStringView name;
        int at;
        int closesFrom; // of a start tag: the closing tags recorded before it, all earlier in the text
        quint64 key;
    };
    static quint64 keyOf(QStringView name);
    static int slotOf(quint64 key)
    {
        return int((key ^ (key >> 17) ^ (key >> 35)) & 63);
    }
    const Entry *find(const Entry *from, const Entry *end, QStringView name, quint64 key) const;
    const Entry *findOpen(QStringView name, quint64 key) const;

    const QString &m_xml;
    // In text order: the start tags, and the closing ones under their
    // names without the '/'.
    QVarLengthArray<Entry, 24> m_opens;
    QVarLengthArray<Entry, 24> m_closes;
    // The start tags by slotOf() their key: the first of each slot (-1 for
    // none, as most absent names find) and, per start tag, the next in its
    // slot. A search visits only the tags of its slot, in text order.
    std::array<int, 64> m_slotFirst;
    QVarLengthArray<int, 24> m_nextInSlot;
};

// Raw inner texts of the `tag` elements, in document order, like
// SimpleXmlParser::getTagsValues, except that the search for the next entry
// goes on after the end of the last one: a same-name element nested in an
// entry is no entry of its own. So the entries never overlap and take no
// more room than the text, whatever the server sends.
QStringList entryTexts(const QString &xml, const QString &tag);

// Base-10 conversions; 0 for a text that is not a number or does not fit.
int toInt(const QString &value);
quint16 toUShort(const QString &value);
// True only for a text whose integer value is 1.
bool toFlag(const QString &value);
// Split at ",", empty parts kept: "" gives one empty entry.
QStringList toCommaList(const QString &value);

// Whether the API version text is at most `version`; an absent version is
// the oldest. Versions compare numerically, part by part.
bool apiAtMost(const QString &api, const char *version);

// The message's own API version text; logged after `signature`, as the
// call events do.
QString loggedApi(const QString &xml, const char *signature);
QString loggedApi(const FieldIndex &fields, const char *signature);

// Writes what qDebug() << first << second << value writes (`second` may be
// null, then it is left out): the texts as they stand, the value quoted.
// The call events log such a line for every event; a value that QDebug
// quotes without escapes, the usual one, is written without a QDebug stream
// or a format.
void debugQuoted(const char *first, const char *second, const QString &value);

// What qDebug() << line writes, written without a QDebug stream or a format.
void debugLine(const char *line);

// Whether those debug lines are written now: a caller whose value costs
// something to build asks first.
bool debugLinesEnabled();

// "1" or "0", as the body writers put flags.
QString flagText(bool flag);

// The decoded RequestFailed text of a reply; empty when it did not fail.
QString requestFailure(const QString &xml);

// Request-failure step: when the reply failed, logs it and returns true
// with `message` built without data, not valid, carrying the failure text.
template<typename Message>
bool takeRequestFailure(const QString &xml, const char *signature, const char *literal, Message &message)
{
    const QString failure = requestFailure(xml);
    if (failure.isEmpty())
        return false;
    qDebug() << signature << literal << failure;
    message = Message();
    message.valid = false;
    message.errorString = failure;
    return true;
}

// A message built without data: not valid, "Unknown error", envelope
// fields at their defaults.
template<typename Message>
Message invalidMessage()
{
    Message message;
    message.valid = false;
    return message;
}

// Failure of a single message: logs `line` alone and returns the message
// built without data.
template<typename Message>
Message rejectedEvent(const char *line)
{
    debugLine(line);
    return invalidMessage<Message>();
}

// Success of an event: logs `line` alone, builds the message from the
// event and reads its envelope.
template<typename Message, typename Event>
Message acceptedEvent(const QString &xml, const Event &event, const char *line)
{
    debugLine(line);
    Message message(event);
    message.parseHeader(xml);
    return message;
}

// Envelope fields of `message` from an index of its text; `api` is the
// API text already read from it.
void readEnvelope(const FieldIndex &fields, const QString &api, ZXmlMessage &message);

// The same for a parser that indexed the text.
template<typename Message, typename Event>
Message acceptedEvent(const FieldIndex &fields, const QString &api, const Event &event, const char *line)
{
    debugLine(line);
    Message message(event);
    readEnvelope(fields, api, message);
    return message;
}

} // namespace InboundParsing

#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <vector>

// Cuts a text stream into messages delimited by one root element, and reads
// element values and attributes out of a message by plain text search.
// No document tree is ever built: every CTI message passes through here.
class SimpleXmlParser : public QObject
{
    Q_OBJECT

public:
    enum ParseErrorEnumType { DiscardedData = 0, MaxBufferSizeExceeded = 1 };
    Q_ENUM(ParseErrorEnumType)

    // Default limit on the unframed text, in UTF-16 code units: a peer that
    // never closes its root element cannot make the buffer grow without end.
    // A message past the limit is dropped (MaxBufferSizeExceeded) and the
    // text up to the next opening root tag with it, so framing goes on.
    static constexpr int DefaultMaxBufferSize = 32 * 1024 * 1024;
    // How much of a dropped text droppedHead() keeps.
    static constexpr int DroppedHeadSize = 80;

    explicit SimpleXmlParser(QObject *parent = nullptr);
    ~SimpleXmlParser() override;

    // Framer
    void addData(const QString &data);
    bool hasPendingMessages();
    QString getNextMessage();
    QString getCurrentBuffer() const;
    void emptyBuffer();
    void setMaxBufferSize(int size);
    // The first characters of the text the last parseErrorFound dropped.
    QString droppedHead() const
    {
        return lastDroppedHead;
    }

    // Extractors and codecs; all reentrant.
    static QString
    getTagValue(const QString &xml, const QString &tag, int startPos = 0, const QString &defaultValue = QString());
    static QString getDecodedTagValue(const QString &xml,
                                      const QString &tag,
                                      int startPos = 0,
                                      const QString &defaultValue = QString());
    static QStringList getTagsValues(const QString &xml, const QString &tag);
    static QStringList getDecodedTagsValues(const QString &xml, const QString &tag);
    static QMap<QString, QString> getTagProperties(const QString &xml, const QString &tag, int startPos = 0);
    static QList<QMap<QString, QString>> getTagsProperties(const QString &xml, const QString &tag);
    static bool findStartTagDelimiters(const QString &xml, const QString &tag, int startPos, int &start, int &end);
    static QString unquoteString(const QString &text);
    static QString decodeEntities(const QString &text);
    static QString encodeEntities(const QString &text, bool escapeNonAscii = false);

    // Self-checks: run fixed samples through the extractors and the framer
    // and write every result to the debug log.
    static void test_getTag();
    static void test_getProperty();
    static void test_addData();

signals:
    void messageCompleted();
    void parsedMessage(const QString &msg);
    void parseErrorFound(SimpleXmlParser::ParseErrorEnumType error);

public:
    QString rootTag;

private:
    class TagScanner;

    void frameChunk(const QString &data);
    void framePiece(const QString &data, int from);
    int nextTagEnd(const QString &data, int from, int keyFrom) const;
    void frameBuffer();
    bool scanTag();
    void foundOpen(int pos);
    QString takeMessage(int from, int end);
    void restartScan(int from);
    void dropUnframed();
    QString skipToStart(const QString &data);
    void discardBefore(int pos);
    void syncRootTag();
    void consumeTo(int pos);
    void rebase(int cut);
    void deliver(const QString &msg);
    bool roomFor(int extra);
    void keepPiece(const QString &data);
    void joinPieces(int extra);
    void clearPieces();
    QChar unframedAt(int pos) const;
    int logicalSize() const
    {
        return int(buffer.size()) + piecesSize;
    }
    int unframedSize() const
    {
        return logicalSize() - bufferStart;
    }

    static int indexOfTag(QStringView text, int from, QStringView tag);

    static int decodeRange(QStringView text, QStringView stop, QString &out, bool &changed);

    QStringList pendingMessages;
    // Unframed text is buffer[bufferStart..]; the consumed head is cut off
    // once per addData, not once per message, and the room stays.
    QString buffer;
    QMutex queueMutex;
    int maxBufferSize = DefaultMaxBufferSize;

public:
    int notifyMode = 0;

private:
    // Where framing resumes, so a long message arriving in small chunks is
    // scanned once: the opening root tag of the open message and the last
    // one seen after it (-1 when none), its closing tag once found, whether a
    // closing tag came with no opening tag ahead of it, and where the scan
    // for the next tag goes on.
    int bufferStart = 0;
    int openPos = -1;
    int lastOpen = -1;
    int closePos = -1;
    bool strayClose = false;
    int scanFrom = 0;
    // After a dropped message: text is thrown away up to the next opening
    // root tag; the buffer keeps only what may be the start of one.
    bool skipping = false;
    // The chunk being added while a message is open, until all of it is in
    // the buffer: a slot that adds data meanwhile appends it first.
    QString pendingChunk;
    int pendingFrom = 0;
    // The chunks of a long open message after buffer, in order, unless the
    // buffer has room for them; the size of the last long message framed.
    static constexpr int LongMessage = 32 * 1024;
    static constexpr int SharedPieceMin = 512;
    static constexpr int PieceBlock = 16 * 1024;
    static constexpr int TrimFrom = 1024 * 1024;
    std::vector<QString> pieces;
    int piecesSize = 0;
    int lastLongSize = 0;
    QString lastDroppedHead;
    QString matchedRootTag;
    QString openTag;
    QString closeTag;
};

// The data side of one transfer: writes a received file chunk by chunk
// under a temporary name beside its final one, collects a received vCard,
// sends an offered file or vCard once the stream is open.
#pragma once

#include "XmppFile.h"

#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <gloox/bytestreamdatahandler.h>

class QTimer;

namespace gloox
{
class Bytestream;
class SIProfileFT;
} // namespace gloox

class XmppFTHandler : public QObject, public gloox::BytestreamDataHandler
{
    Q_OBJECT
public:
    XmppFTHandler(const XmppFile &file, const QString &sid, gloox::SIProfileFT *ft, QObject *parent);
    ~XmppFTHandler() override;

    // `path` when free, else the first free "name(n).suffix"; empty when
    // all 999 numbered names are taken.
    static QString getUniqueFilename(const QString &path);
    // The last component of an offered name; empty when it is not a safe
    // local file name.
    static QString safeFileName(const QString &offered);
    // Creates the temporary download file beside the final name; false when
    // it cannot be made. The final name is taken only once the file is whole.
    bool createTarget();

    // How long a received transfer may go without data from its sender before
    // it ends as failed. Process-wide, for the whole library (tests shorten it).
    static int idleTimeoutMs();
    static void setIdleTimeoutMs(int ms);

    // The stream the library handed over for this transfer.
    void attach(gloox::Bytestream *bs);
    // Stops listening to the stream: the handler is going away.
    void detach();

    const XmppFile &file() const
    {
        return m_file;
    }

    void handleBytestreamData(gloox::Bytestream *bs, const std::string &data) override;
    void handleBytestreamError(gloox::Bytestream *bs, const gloox::IQ &iq) override;
    void handleBytestreamOpen(gloox::Bytestream *bs) override;
    void handleBytestreamClose(gloox::Bytestream *bs) override;

signals:
    void sigFTSent(QString sid);
    void sigFTComplete(QString sid, XmppFile file);
    void sigVCardComplete(QString sid, QByteArray data);
    void sigFTError(QString sid);
    void sigFTProgress(QString sid, float progress);
    // An offered transfer's stream is closed: the engine hands it back to the
    // library once the library's call has returned.
    void sigDisposeStream(gloox::Bytestream *bs);

private:
    void sendContent();
    void releaseStream(gloox::Bytestream *bs);
    void onIdle();
    // Moves the whole file to a free final name; false when it cannot.
    bool commitFile();
    void discardPart();
    // Ends a received transfer as failed: no completion follows.
    void fail(gloox::Bytestream *bs);
    bool receivingFile() const;

    QByteArray m_vcard;
    XmppFile m_file;
    QString m_sid;
    gloox::SIProfileFT *m_ft = nullptr;
    gloox::Bytestream *m_stream = nullptr;
    // The download file under its temporary name, open while data comes.
    QFile m_part;
    // The name the transfer asked for, before a free variant was chosen.
    QString m_wanted;
    QTimer *m_idle = nullptr;
    bool m_failed = false;
    bool m_done = false;
};

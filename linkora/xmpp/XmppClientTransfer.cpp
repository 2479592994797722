// The chat engine's file and vCard transfers (stream initiation over
// in-band bytestreams only).
#include "XmppClient.h"
#include "XmppClientTexts.h"

#include "HistoryEnd.h"
#include "LinkoraSessionTexts.h"
#include "Tracewell.h"
#include "XmppFTHandler.h"
#include "XmppHistory.h"
#include "XmppLog.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QUuid>

#include <gloox/bytestream.h>
#include <gloox/client.h>
#include <gloox/siprofileft.h>

namespace
{

// The length is passed on, so a zero byte inside the text does not cut it short. Bytes that are
// not valid UTF-8 become replacement characters, so the way back through toStd need not give the
// same bytes.
QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}
} // namespace

bool XMPPENGINE::fileReadable(const QString &path)
{
    // Opening is not enough: a directory or a device may open and still give no byte.
    QFile file(path);
    char byte = 0;
    // An empty file passes, because read returns 0 at the end of the data and only -1 means that
    // reading failed.
    return file.open(QIODevice::ReadOnly) && file.read(&byte, 1) >= 0;
}

// Looks for a word anywhere in the type, minding case, and the first match wins: "text/x-vcard"
// gives VCard, "application/pdf" gives Other. An empty type also gives Other.
int XMPPENGINE::fileTypeFromMimeType(const QString &mimetype)
{
    if (mimetype.contains(QLatin1String("image")))
        return XmppFileType::Image;
    if (mimetype.contains(QLatin1String("video")))
        return XmppFileType::Video;
    if (mimetype.contains(QLatin1String("vcard")))
        return XmppFileType::VCard;
    return XmppFileType::Other;
}

// Must run while m_client still exists, since the handlers are taken off it and off its streams
// here. The transfer handlers go first because detaching them calls into streams that must still
// be alive. Each member is nulled, so a second call does nothing more.
void XmppClient::releaseClientHelpers()
{
    disposeAllFTHandlers();
    if (m_history) {
        if (m_client) {
            m_client->removeIqHandler(m_history, HistoryEnd::ExtensionType);
            m_client->removeIqHandler(m_history, gloox::ExtError);
        }
        // Deletion waits for the event loop, so the helper is cut off first and cannot signal this
        // object in the meantime.
        m_history->disconnect();
        m_history->deleteLater();
        m_history = nullptr;
    }
    // Streams still open belong to the profile's client: they go with it.
    m_streams.clear();
    // From here on a null m_ft makes sendFile and sendVCard return an empty sid, acceptFT refuse,
    // and a late disposeStream do nothing.
    if (m_ft) {
        m_ft->registerSIProfileFTHandler(nullptr);
        delete m_ft;
        m_ft = nullptr;
    }
}

// Callers must have checked m_ft. Returns the new transfer's sid, under which all its later
// signals arrive, or an empty string if the contact has no resource to send to.
QString XmppClient::makeOffer(XmppFile file, const QString &offeredName, const QString &mimetype)
{
    // The offer goes to the contact's first resource in byte order.
    const QStringList resources = getContactResources(file.to);
    if (resources.isEmpty())
        return QString();
    gloox::JID target(toStd(file.to));
    target.setResource(toStd(resources.first()));
    file.from = m_ownJid;
    file.direction = XmppFileDirection::Outgoing;
    const QString sid = QUuid::createUuid().toString();
    // Registered before the request goes out, so that the answer finds its handler by sid, whether
    // it comes as a stream in handleFTBytestream or as an error in handleFTRequestError.
    createFTHandler(file, sid);
    m_ft->requestFT(target,
                    toStd(offeredName),
                    long(file.size),
                    std::string(),
                    std::string(),
                    std::string(),
                    toStd(mimetype),
                    gloox::SIProfileFT::FTTypeIBB,
                    gloox::JID(),
                    toStd(sid));
    return sid;
}

// Returns the sid of the offer, or an empty string on failure. It only makes the offer: the file
// is opened again and read when the stream opens, so it must stay in place until then.
QString XmppClient::sendFile(QString toChatId, QString filepath, QString mimetype)
{
    static const char sig[] = "QString XmppClient::sendFile(QString, QString, QString)";
    // The caller needs the sid back, so another thread blocks until the engine thread has run the
    // call. On the engine thread itself a blocking call would deadlock, hence the check. The
    // method is looked up by name and argument types, which must match its declaration.
    if (!inEngineThread()) {
        QString result;
        if (!QMetaObject::invokeMethod(this,
                                       "sendFile",
                                       Qt::BlockingQueuedConnection,
                                       Q_RETURN_ARG(QString, result),
                                       Q_ARG(QString, toChatId),
                                       Q_ARG(QString, filepath),
                                       Q_ARG(QString, mimetype))) {
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return QString();
        }
        return result;
    }
    const QFileInfo info(filepath);
    if (!info.exists()) {
        qWarning() << sig << XmppClientTexts::noFile << filepath;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::noFile << filepath << TRWL::endl;
        return QString();
    }
    if (!XMPPENGINE::fileReadable(filepath)) {
        qWarning() << sig << XmppClientTexts::unreadableFile << filepath;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::unreadableFile << filepath << TRWL::endl;
        return QString();
    }
    if (!m_ft)
        return QString();
    XmppFile file;
    file.to = toChatId;
    file.name = info.completeBaseName() + QLatin1Char('.') + info.suffix();
    file.path = filepath;
    file.size = info.size();
    file.type = XMPPENGINE::fileTypeFromMimeType(mimetype);
    return makeOffer(file, file.name, mimetype);
}

// Works like sendFile, but the bytes travel inside the record, so no path is set and nothing on
// disk is needed later.
QString XmppClient::sendVCard(QString toChatId, QByteArray data, QString name)
{
    static const char sig[] = "QString XmppClient::sendVCard(QString, QByteArray, QString)";
    if (!inEngineThread()) {
        QString result;
        if (!QMetaObject::invokeMethod(this,
                                       "sendVCard",
                                       Qt::BlockingQueuedConnection,
                                       Q_RETURN_ARG(QString, result),
                                       Q_ARG(QString, toChatId),
                                       Q_ARG(QByteArray, data),
                                       Q_ARG(QString, name))) {
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return QString();
        }
        return result;
    }
    if (!m_ft)
        return QString();
    XmppFile file;
    file.to = toChatId;
    file.name = name;
    file.size = data.size();
    file.data = data;
    file.type = XmppFileType::VCard;
    return makeOffer(file,
                     name + QLatin1String(XmppClientTexts::vcardSuffix),
                     QLatin1String(XmppClientTexts::vcardMime));
}

// Turns a pending offer into a running transfer. From another thread it returns at once, so the
// outcome is told only by signals: sigFTStart if accepted, sigFTError if not.
void XmppClient::acceptFT(QString sid, QString downloadDir)
{
    static const char sig[] = "void XmppClient::acceptFT(QString, QString)";
    if (!inEngineThread()) {
        QTimer::singleShot(0, this, [this, sid, downloadDir] {
            acceptFT(sid, downloadDir);
        });
        return;
    }
    // An offer can be answered once: accepting or declining takes it out of the map, so a second
    // answer with the same sid ends here.
    if (!m_pendingOffers.contains(sid)) {
        qDebug() << sig << XmppClientTexts::noOffer << sid;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::noOffer << sid << TRWL::endl;
        emit sigFTError(sid);
        return;
    }
    XmppFile record = m_pendingOffers.take(sid);
    const bool vcard = record.type == XmppFileType::VCard;
    // Only a plain name of the sender's choosing lands in the download folder.
    const QString name = XmppFTHandler::safeFileName(record.name);
    // An offered "docs/a.pdf" with the folder "/dl" gives "/dl/a.pdf". A name that safeFileName
    // rejects leaves the path empty, which createTarget then refuses. A vCard stays in memory and
    // needs no path.
    if (!vcard)
        record.path = name.isEmpty() ? QString() : downloadDir + QLatin1Char('/') + name;
    XmppFTHandler *handler = m_ft ? createFTHandler(record, sid) : nullptr;
    // The part file is created before the offer is accepted, so the sender is told no while it is
    // still possible if the folder cannot be written.
    if (!handler || (!vcard && !handler->createTarget())) {
        log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::transferRefused << sid << XmppClientTexts::named
                                << record.name << TRWL::endl;
        // The handler is already in the map at this point and must be taken out again, or it would
        // wait there for a stream that never comes.
        if (handler)
            disposeFTHandler(sid);
        if (m_ft)
            m_ft->declineFT(record.jid, toStd(sid), gloox::SIManager::RequestRejected, std::string());
        emit sigFTError(sid);
        return;
    }
    // Comes last, because the stream may open as soon as the sender hears of it, and
    // handleFTBytestream then needs the handler in the map.
    m_ft->acceptFT(record.jid, toStd(sid), gloox::SIProfileFT::FTTypeIBB, gloox::JID());
    emit sigFTStart(sid);
}

// Removes the offer and tells the sender. A successful decline emits no signal; sigFTError comes
// only for an unknown sid.
void XmppClient::declineFT(QString sid)
{
    static const char sig[] = "void XmppClient::declineFT(QString)";
    if (!inEngineThread()) {
        QTimer::singleShot(0, this, [this, sid] {
            declineFT(sid);
        });
        return;
    }
    if (!m_pendingOffers.contains(sid)) {
        qDebug() << sig << XmppClientTexts::noOffer << sid;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::noOffer << sid << TRWL::endl;
        emit sigFTError(sid);
        return;
    }
    const XmppFile record = m_pendingOffers.take(sid);
    if (m_ft)
        m_ft->declineFT(record.jid, toStd(sid), gloox::SIManager::RequestRejected, std::string());
}

// Builds a handler, wires its signals to this object and files it under the sid. The map holds at
// most one handler for a sid, and this object is the parent of them all.
XmppFTHandler *XmppClient::createFTHandler(const XmppFile &file, const QString &sid)
{
    static const char sig[] = "XmppFTHandler* XmppClient::createFTHandler(const XmppFile&, const QString&)";
    auto *handler = new XmppFTHandler(file, sid, m_ft, this);
    bool ok = bool(connect(handler, &XmppFTHandler::sigFTComplete, this, &XmppClient::onFTComplete));
    ok = connect(handler, &XmppFTHandler::sigFTSent, this, &XmppClient::onFTSent) && ok;
    ok = connect(handler, &XmppFTHandler::sigFTError, this, &XmppClient::onFTError) && ok;
    ok = connect(handler, &XmppFTHandler::sigFTProgress, this, &XmppClient::onFTProgress) && ok;
    ok = connect(handler, &XmppFTHandler::sigVCardComplete, this, &XmppClient::onVCardComplete) && ok;
    // Queued: the library's call that closed the stream must return before it is deleted.
    ok = connect(handler, &XmppFTHandler::sigDisposeStream, this, &XmppClient::disposeStream, Qt::QueuedConnection)
        && ok;
    if (!ok)
        qCritical() << sig << XmppClientTexts::connectFailed;
    // Inserting over an old entry would lose the pointer to a handler that is still connected and
    // perhaps attached to a stream, so the old one is disposed first.
    if (m_ftHandlers.contains(sid))
        disposeFTHandler(sid);
    m_ftHandlers.insert(sid, handler);
    return handler;
}

// Often runs inside a signal of the very handler it disposes, so deletion is left to the event
// loop. Disconnecting comes first to keep it silent until then; a queued sigDisposeStream already
// posted is still delivered.
void XmppClient::disposeFTHandler(const QString &sid)
{
    XmppFTHandler *handler = m_ftHandlers.take(sid);
    if (!handler) {
        qWarning() << XmppClientTexts::disposeFTHandlerSig << XmppClientTexts::noHandler;
        return;
    }
    handler->disconnect();
    handler->detach();
    handler->deleteLater();
}

void XmppClient::disposeAllFTHandlers()
{
    // Works on a copy of the keys, because each disposal removes an entry from the map.
    const QStringList ids = m_ftHandlers.keys();
    for (const QString &sid : ids)
        disposeFTHandler(sid);
}

// The set tells whether a stream is still ours. A call that was queued before releaseClientHelpers
// cleared the set, or a second call for one stream, finds nothing and leaves the pointer alone.
void XmppClient::disposeStream(gloox::Bytestream *bs)
{
    if (m_ft && m_streams.remove(bs))
        m_ft->dispose(bs);
}

void XmppClient::onFTComplete(QString sid, XmppFile file)
{
    static const char sig[] = "void XmppClient::onFTComplete(QString, XmppFile)";
    qDebug() << sig << XmppClientTexts::transferCompleted;
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::transferCompleted << TRWL::endl;
    // Disposed before the signal goes out, so a slot that starts another transfer finds the map
    // already cleared. The other end-of-transfer slots keep the same order.
    disposeFTHandler(sid);
    emit sigFTComplete(sid, file.path);
}

void XmppClient::onFTSent(QString sid)
{
    static const char sig[] = "void XmppClient::onFTSent(QString)";
    qDebug() << sig << XmppClientTexts::fileSent;
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::fileSent << TRWL::endl;
    disposeFTHandler(sid);
    emit sigFTSent(sid);
}

void XmppClient::onFTError(QString sid)
{
    static const char sig[] = "void XmppClient::onFTError(QString)";
    qDebug() << sig << XmppClientTexts::transferError;
    log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::transferError << TRWL::endl;
    disposeFTHandler(sid);
    emit sigFTError(sid);
}

void XmppClient::onFTProgress(QString sid, float progress)
{
    emit sigFTProgress(sid, progress);
}

void XmppClient::onVCardComplete(QString sid, QByteArray data)
{
    static const char sig[] = "void XmppClient::onVCardComplete(QString, QByteArray)";
    qDebug() << sig << XmppClientTexts::vcardCompleted;
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::vcardCompleted << TRWL::endl;
    disposeFTHandler(sid);
    emit sigVCardComplete(sid, data);
}

// Library callbacks.

void XmppClient::handleFTRequest(const gloox::JID &from,
                                 const gloox::JID &to,
                                 const std::string &sid,
                                 const std::string &name,
                                 long size,
                                 const std::string &,
                                 const std::string &,
                                 const std::string &mimetype,
                                 const std::string &,
                                 int)
{
    // Only records the offer and announces it; nothing is sent back until acceptFT or declineFT is
    // called with the sid.
    XmppFile file;
    // The full address is kept as received, since the answer must go to the resource that made the
    // offer, while the signal below carries only the bare one.
    file.jid = from;
    file.from = fromStd(from.full());
    file.to = fromStd(to.full());
    file.name = fromStd(name);
    file.path = file.name;
    // This is the sender's figure. The handler uses it to work out progress, not to limit or check
    // what arrives.
    file.size = size;
    file.type = XMPPENGINE::fileTypeFromMimeType(fromStd(mimetype));
    file.direction = XmppFileDirection::Incoming;
    const QString id = fromStd(sid);
    m_pendingOffers.insert(id, file);
    emit sigFTRequest(id, fromStd(from.bare()), file.name, fromStd(mimetype));
}

void XmppClient::handleFTRequestError(const gloox::IQ &, const std::string &sid)
{
    const QString id = fromStd(sid);
    // The offer's handler has nothing left to do.
    if (m_ftHandlers.contains(id))
        disposeFTHandler(id);
    emit sigFTError(id);
}

void XmppClient::handleFTBytestream(gloox::Bytestream *bs)
{
    // Recorded before the lookup, because disposeStream later disposes only of streams found in
    // this set.
    m_streams.insert(bs);
    XmppFTHandler *handler = m_ftHandlers.value(fromStd(bs->sid()));
    if (!handler)
        return;
    handler->attach(bs);
    // The initiator opens an in-band stream; the library waits for that.
    if (handler->file().direction == XmppFileDirection::Outgoing && !bs->isOpen())
        bs->connect();
}

// Transfers here are offered and accepted as in-band streams only, so there is no out-of-band
// result to pass on.
const std::string XmppClient::handleOOBRequestResult(const gloox::JID &, const gloox::JID &, const std::string &)
{
    return std::string();
}

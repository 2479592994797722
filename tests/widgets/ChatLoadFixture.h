// A chat store holding many messages, written in the clear in one transaction
// and then scrambled into place (inserting them one by one would take minutes).
#pragma once

#include "ChatStoreTestSupport.h"
#include "ZPChatSqlite.h"

#include <QtCore/QDateTime>

namespace ChatStoreTest
{

// Fills a fresh plain database through withDb() and converts it to the stored form only if every
// step succeeded. The result is false as soon as one statement, the commit or the conversion
// fails.
inline bool writeManyMessages(const QString &storedFile,
                              const QString &plainCopy,
                              int count,
                              int peers,
                              const QString &user,
                              const QString &pbx)
{
    // A file left from an earlier run would already hold the table, and CREATE TABLE would fail.
    QFile::remove(plainCopy);
    // Stays false if the database cannot be opened, because the function below is then never
    // called.
    bool ok = false;
    withDb(plainCopy, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        ok = query.exec(QStringLiteral("CREATE TABLE chat_table ( id VARCHAR, exten VARCHAR, body VARCHAR, "
                                       "datetime VARCHAR, direction INT, username VARCHAR, pbxaddress VARCHAR)"))
            && db.transaction() && query.prepare(QStringLiteral("INSERT INTO chat_table VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
        for (int i = 0; ok && i < count; ++i) {
            query.bindValue(0, QStringLiteral("id-%1").arg(i));
            // With 3 peers, messages 0 to 4 go to 200, 201, 202, 200 and 201. The number of peers
            // must not be zero.
            query.bindValue(1, QString::number(200 + i % peers));
            query.bindValue(2, QStringLiteral("Messaggio numero %1, un testo di media lunghezza per la prova.").arg(i));
            query.bindValue(3, ZPChatSqlite::textFromTime(start.addSecs(i)));
            query.bindValue(4, i % 3 == 0 ? 1 : 0);
            query.bindValue(5, user);
            query.bindValue(6, pbx);
            ok = query.exec();
        }
        ok = ok && db.commit();
    });
    // By now withDb() has closed its connection, so the file being converted is complete.
    return ok && EncryptedSqliteDbHandler::encryptOrDecryptFile(plainCopy, storedFile, true);
}

} // namespace ChatStoreTest

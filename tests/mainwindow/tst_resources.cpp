/*
 * Checks what is built into the program's Qt resources: pictures, style sheets, certificates,
 * fonts and translations. The picture list serves two tests, one that compares names with the
 * folder and one that decodes the contents, so a picture added to or removed from the resources
 * needs the same change in the list. The style sheet list is read by one test, which does not
 * notice a sheet that the list leaves out. The tests change nothing that another of them reads, so
 * they can run in any order.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QResource>
#include <QtCore/QTranslator>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QMovie>
#include <QtNetwork/QSslCertificate>
#include <QtTest/QtTest>

namespace
{
// The pictures the program loads by path.
const char *const kImages[] = {
    "0.png",
    "1.png",
    "2.png",
    "3.png",
    "4.png",
    "5.png",
    "6.png",
    "7.png",
    "8.png",
    "9.png",
    "actioncancel.png",
    "addContactIcon.png",
    "addressBook.png",
    "addressBookWhite.png",
    "answer_in.png",
    "answer_local_in.png",
    "answer_local_out.png",
    "answer_out.png",
    "asterisk.png",
    "background.jpg",
    "baloon.png",
    "booking.png",
    "bookingcancel.png",
    "callPickup.png",
    "callPickupCond.png",
    "cancel.png",
    "cancelbooking.png",
    "CancelTransferActiveCall.png",
    "cancel_black.png",
    "cdr.png",
    "cdrIcon.png",
    "cdrIconWhite.png",
    "cdr_filter_off.png",
    "cdr_filter_on.png",
    "cestino.png",
    "chat.png",
    "chatBig.png",
    "chatIcon.png",
    "chatIconWhite.png",
    "conference.png",
    "conference_on.png",
    "contact.png",
    "contactEmail.png",
    "contactExten.png",
    "contactFixed.png",
    "contactMobile.png",
    "detach_icon.png",
    "dnd_off.png",
    "dnd_off_btn.png",
    "dnd_on.png",
    "dnd_on_btn.png",
    "download.png",
    "dualRingGreen.png",
    "dualRingRed.png",
    "email.png",
    "exten.png",
    "extenLine.png",
    "extenList.png",
    "extenListWhite.png",
    "favouriteSelected.png",
    "favouritesIcon.png",
    "favouritesIconWhite.png",
    "favouriteUnselected.png",
    "fixedLine.png",
    "flags_of_Italy.png",
    "flags_of_Uk.png",
    "Flag_of_Spain.png",
    "HangupActiveCall.png",
    "HoldActiveCall.png",
    "HoldActiveCallWhite.png",
    "IgnoreIncomingCall.png",
    "InputAudio.png",
    "InputAudioOff.png",
    "led_gray.png",
    "led_green.png",
    "led_orange.png",
    "led_red.png",
    "led_yellow.png",
    "loader.gif",
    "mailEmpty.png",
    "mailIn.png",
    "message_in.png",
    "MissedCall.png",
    "mobilePhone.png",
    "m_blinking_animation_15.gif",
    "notifica_chat.png",
    "notifica_chat_tray.png",
    "no_answer_in.png",
    "no_answer_local_in.png",
    "no_answer_local_out.png",
    "no_answer_out.png",
    "outlook.png",
    "OutputAudio.png",
    "OutputAudioOff.png",
    "ParkActiveCall.png",
    "pattern_chat.png",
    "pausa.png",
    "pausa_gray.png",
    "pausa_icon.png",
    "phoneBook.png",
    "play.png",
    "play_icon.png",
    "pound.png",
    "profile.png",
    "queues.png",
    "queuesWhite.png",
    "RecActiveCall.png",
    "RecActiveCall_off.png",
    "redirect_off.png",
    "redirect_on.png",
    "redirect_on_btn.png",
    "save.png",
    "send_email.png",
    "send_icon.png",
    "sharedContact.png",
    "stanghetta.png",
    "StartAudioCall.png",
    "StartAudioCallBtn.png",
    "TransferActiveCall.png",
    "UnattendedTransferActiveCall.png",
    "updateContact.png",
    "v.png",
    "voicemailIcon.png",
    "voicemailIconWhite.png",
    "zctiAway.png",
    "zctiBusy.png",
    "zctiConnected.png",
    "zctiDisconnected.png",
    "zctiDisconnectedIcon.png",
    "zctiOffline.png",
    "zctiReady.png",
    "zctiRegistered.png",
    "zctiUnavailable.png",
    "zctiUnregisteredIcon.png",
    "zeltronaCTI.icns",
    "zeltronaCTI.png",
    "zsp_off.png",
    "zsp_on.png",
};

// Opened by name under :/qss/. The last one is the exception in the size mark check, which finds
// it by its name, so renaming it means changing both places.
const char *const kQss[] = {
    "activeLineNormalStyle.qss",
    "activeLineHighLightedStyle.qss",
    "activeLineTransfCallStyle.qss",
    "activeLineFinishedCallStyle.qss",
    "activeLineStartingCallStyle.qss",
    "normalStyleHoldLine.qss",
    "viStyleHoldLine.qss",
    "MacStyleBookedLine.qss",
};
} // namespace

class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    // The whole listing is compared, so the test fails both for a picture that is gone and for one
    // that the list does not name. Asking for folders too makes a subfolder show up as an extra
    // entry.
    void imagesTreeIsComplete()
    {
        // The supervisor panel's picture is ours, beside the pictures of the list.
        QStringList expected(QStringLiteral("zeltrona-pbx-CCenter.png"));
        for (const char *n : kImages)
            expected << QString::fromLatin1(n);
        // No second folder level: the program addresses every picture directly under :/images/.
        QStringList found = QDir(QStringLiteral(":/images")).entryList(QDir::Files | QDir::Dirs);
        // The array is not in the order in which the folder lists its entries, so both sides get
        // the same sort before they are compared.
        expected.sort(Qt::CaseInsensitive);
        found.sort(Qt::CaseInsensitive);
        QCOMPARE(found, expected);
    }

    // Goes through the list by path, as the program does, and passes the file name as the message,
    // so a failure tells which picture is at fault.
    void everyImageLoads()
    {
        for (const char *n : kImages) {
            const QString path = QStringLiteral(":/images/") + QString::fromLatin1(n);
            // An uncompressed resource can be read in place; a compressed one would have to be
            // inflated at each load.
            QVERIFY2(QResource(path).compressionAlgorithm() == QResource::NoCompression, n);
            // Qt reads icns files through an image plugin that an installation may lack, so
            // decoding is not tried here. The four letters that open the format show that the file
            // is one.
            if (path.endsWith(QLatin1String(".icns"))) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.read(4), QByteArray("icns"));
                continue;
            }
            const QImage image(path);
            QVERIFY2(!image.isNull(), n);
            // A picture of a single pixel decodes without error, so the size is checked as well.
            QVERIFY2(image.width() >= 2 && image.height() >= 2, n);
        }
        // QImage above takes just the first frame of a GIF, so a still picture would pass there.
        // QMovie counts the frames, and more than one means that it moves.
        for (const char *gif : {"loader.gif", "m_blinking_animation_15.gif"}) {
            QMovie movie(QStringLiteral(":/images/") + QString::fromLatin1(gif));
            QVERIFY2(movie.isValid(), gif);
            QVERIFY2(movie.frameCount() > 1, gif);
        }
        // This picture is not in the list, so the loop above does not reach it.
        QVERIFY(!QImage(QStringLiteral(":/images/zeltrona-pbx-CCenter.png")).isNull());
    }

    void styleSheetsCarryTheirSizeMarks()
    {
        // A brace shows that the sheet holds at least one rule: an empty file would open without
        // error and fail here.
        for (const char *n : kQss) {
            QFile f(QStringLiteral(":/qss/") + QString::fromLatin1(n));
            QVERIFY2(f.open(QIODevice::ReadOnly), n);
            const QByteArray sheet = f.readAll();
            QVERIFY2(sheet.contains('{'), n);
            // Both marks are needed: a sheet with %S but no %F fails. qstrcmp gives 0 on equal
            // names, so the sheet named here skips the check.
            if (qstrcmp(n, "MacStyleBookedLine.qss") != 0)
                QVERIFY2(sheet.contains("%S") && sheet.contains("%F"), n);
        }
    }

    // One row for each certificate, so that a broken one is reported by its row name and the other
    // is still tried.
    void certificatesParse_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("root") << QStringLiteral(":/cert/Moravel s.r.l. Root CA.crt.pem");
        QTest::newRow("intermediate") << QStringLiteral(":/cert/ZedaraziZID Intermediate CA.crt.pem");
    }
    void certificatesParse()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // fromData returns a list, empty when nothing parses and longer when the file holds
        // several certificates. A file with two would give 2 and fail. The size is compared first
        // because first() must not be called on an empty list.
        const QList<QSslCertificate> certs = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
        QCOMPARE(certs.size(), 1);
        QVERIFY(!certs.first().isNull());
    }

    void fontsLoad()
    {
        // The resource names carry no extension; Qt recognises the font format from the data.
        for (const char *n : {"roboto", "roboto-light", "roboto-bold"}) {
            const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QString::fromLatin1(n));
            // addApplicationFont returns -1 on failure, and 0 is a valid id, hence the comparison
            // with 0 rather than a test for non-zero.
            QVERIFY2(id >= 0, n);
            // The three files must report one and the same family, so that light and bold are
            // reached as weights of Roboto and not as families with names of their own.
            QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList(QStringLiteral("Roboto")));
        }
    }

    // The source texts are the Italian ones of the program, and each is looked up under its
    // context: the same word in another context is another entry.
    void translationsLoadAndTranslate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral(":/languages/english.qm");
        const QString es = QStringLiteral(":/languages/spanish.qm");
        QTest::newRow("en tab") << en << QStringLiteral("wdgZeltronaPhone") << QStringLiteral("Rubrica")
                                << QStringLiteral("Phonebook");
        QTest::newRow("en status") << en << QStringLiteral("wdgZeltronaPhone") << QStringLiteral("Stato: NON CONNESSO")
                                   << QStringLiteral("State: NOT CONNECTED");
        QTest::newRow("en window") << en << QStringLiteral("ZPGui") << QStringLiteral("Si") << QStringLiteral("Yes");
        QTest::newRow("en presence") << en << QStringLiteral("ZeltronaCTI") << QStringLiteral("Occupato")
                                     << QStringLiteral("Busy");
        QTest::newRow("es tab") << es << QStringLiteral("wdgZeltronaPhone") << QStringLiteral("Rubrica")
                                << QStringLiteral("Agenda");
        // The source text itself has an accent here, so this row also covers a key that is not
        // plain ASCII.
        QTest::newRow("es accents") << es << QStringLiteral("wdgZeltronaPhone")
                                    << QStringLiteral("Qualità della chiamata")
                                    << QStringLiteral("Calidad de la llamada");
        // The bytes c3 ad are the UTF-8 form of an accented i, so the expected word has two
        // characters, not three. It differs from the Italian source by that accent alone.
        QTest::newRow("es window") << es << QStringLiteral("ZPGui") << QStringLiteral("Si")
                                   << QString::fromUtf8("S\xc3\xad");
        // The escape b1 ends at the letter o, which is no hexadecimal digit; a letter from a to f
        // there would be read as part of the number.
        QTest::newRow("es settings") << es << QStringLiteral("ZSettingsDialog") << QStringLiteral("Spagnolo")
                                     << QString::fromUtf8("Espa\xc3\xb1ol");
    }
    void translationsLoadAndTranslate()
    {
        QFETCH(QString, file);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Stored as it is, the translator reads it in place instead of inflating a copy at start.
        QVERIFY(QResource(file).compressionAlgorithm() == QResource::NoCompression);
        // The translator is not installed in the application, so the answer comes from this file
        // alone and no row affects the next.
        QTranslator translator;
        QVERIFY(translator.load(file));
        // The source goes in as UTF-8, the form in which Qt looks up its keys. An entry that is
        // not found gives a null string, which fails against the expected text.
        QCOMPARE(translator.translate(context.toLatin1().constData(), source.toUtf8().constData()), expected);
    }
};

// Makes the application object that the font database needs. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_Resources)
#include "tst_resources.moc"

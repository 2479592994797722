/*
 * Checks the password prompt, the licence dialog and the microphone and system answers of
 * cocoaWrapper. Modal runs go through execPressing, which queues a click before entering the
 * dialog's event loop; licence texts are read from the dialog's browser without showing it.
 * Expected captions are the Italian source texts, so the checks hold only with no translation
 * installed.
 */
#include "LicenseAcceptanceDialog.h"
#include "PasswordPromptDialog.h"
#include "cocoaWrapper.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include <unistd.h>

class TestStartupDialogs : public QObject
{
    Q_OBJECT

private:
    // Runs the dialog modally and presses one of its buttons once it shows.
    static int execPressing(QDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        // The timer can fire only once exec() below runs its event loop, so the click meets a
        // dialog that is already open. The dialog needs a child named "buttonBox" holding the
        // requested button.
        QTimer::singleShot(0, &dialog, [&dialog, which] {
            auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(box->button(which), Qt::LeftButton);
        });
        return dialog.exec();
    }

    // The file is closed, and its content written out, when f goes out of scope, so the returned
    // path can be opened at once.
    static QString writeFile(QTemporaryDir &dir, const char *name, const QByteArray &content)
    {
        QFile f(dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

    // The constructor alone loads the text, so no exec() is needed. Error messages land in the
    // same browser, which lets the failure cases use this helper too.
    static QString shownAgreement(const QString &file)
    {
        LicenseAcceptanceDialog dialog(file);
        return dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->toPlainText();
    }

private slots:
    void passwordPromptForm()
    {
        PasswordPromptDialog dialog(nullptr, Qt::WindowFlags());
        QCOMPARE(dialog.objectName(), QStringLiteral("dlgPasswordPrompt"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.size(), QSize(271, 154));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblPassPrompt"));
        QVERIFY(label);
        // text() gives the label's source, so the line break is compared as its <br> tag.
        QCOMPARE(label->text(),
                 QStringLiteral("Il file di configurazione non contiene password.<br>"
                                "Inserire la password da utilizzare:"));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("txtPassPrompt"));
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }

    // The typed text comes back whichever button closed the prompt.
    void passwordPromptReturnsTypedText_data()
    {
        // Buttons and results travel as plain ints, which QFETCH handles without registering the
        // enums as metatypes.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }

    void passwordPromptReturnsTypedText()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        PasswordPromptDialog dialog(nullptr, Qt::WindowFlags());
        // Typed before the dialog runs: the events go straight to the line edit, so it needs
        // neither focus nor a visible window.
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("txtPassPrompt")), QStringLiteral("s3cr3t"));
        QCOMPARE(execPressing(dialog, QDialogButtonBox::StandardButton(button)), result);
        QCOMPARE(dialog.getInsertedPassword(), QStringLiteral("s3cr3t"));
    }

    void licenceDialogForm()
    {
        // The file is missing on purpose: the form and both buttons must work even when no
        // agreement can be shown.
        LicenseAcceptanceDialog dialog(QStringLiteral("/nonexistent/ZCTI_EULA_ENG.txt"));
        QCOMPARE(dialog.objectName(), QStringLiteral("LicenseAcceptanceDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Prego leggere e accettare la licenza d'uso..."));
        QCOMPARE(dialog.size(), QSize(583, 508));
        QCOMPARE(execPressing(dialog, QDialogButtonBox::Ok), int(QDialog::Accepted));
        LicenseAcceptanceDialog refused(QStringLiteral("/nonexistent/ZCTI_EULA_ENG.txt"));
        QCOMPARE(execPressing(refused, QDialogButtonBox::Cancel), int(QDialog::Rejected));
    }

    void licenceText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        // The two bytes c3 a9 must come out as the single character U+00E9, and the final newline
        // is kept.
        QTest::newRow("utf-8 plain text") << QByteArray("Licenza d'uso: perch\xc3\xa9 s\xc3\xac\n")
                                          << QStringLiteral("Licenza d'uso: perch\u00e9 s\u00ec\n");
        // The tags are missing from the plain text only if the content was taken as HTML; shown as
        // plain text they would still be there.
        QTest::newRow("html is formatted")
            << QByteArray("<html><body><b>Bold</b> terms</body></html>") << QStringLiteral("Bold terms");
        // An empty file is not an error: the browser stays empty and shows no message.
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    void licenceText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QCOMPARE(shownAgreement(writeFile(dir, "eula.txt", content)), shown);
    }

    void licenceErrors()
    {
        QTemporaryDir dir;
        // Two messages are told apart: one for a file that is missing or not readable, one for a
        // path that is readable but cannot be opened.
        QCOMPARE(shownAgreement(dir.filePath(QStringLiteral("missing.txt"))),
                 QStringLiteral("Impossibile leggere il file di licenza"));
        // A folder passes the readability test but does not open as a file.
        QCOMPARE(shownAgreement(dir.path()), QStringLiteral("Impossibile aprire il file di licenza"));

        // Root can read a file whatever its permission bits, so the last case cannot be set up;
        // the checks above have already run by then.
        if (::geteuid() == 0)
            QSKIP("running as root: every file is readable");
        const QString locked = writeFile(dir, "locked.txt", "terms");
        // Leaves the owner write permission only, so the file exists but fails the readability
        // test.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QCOMPARE(shownAgreement(locked), QStringLiteral("Impossibile leggere il file di licenza"));
    }

    // The agreements shipped beside the program.
    void shippedAgreements_data()
    {
        // One phrase per language is enough to tell the agreement from an error message and from
        // the other languages.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("italian") << QStringLiteral("ZCTI_EULA_ITA.txt") << QStringLiteral("Contratto di licenza");
        QTest::newRow("english") << QStringLiteral("ZCTI_EULA_ENG.txt") << QStringLiteral("licence agreement");
        // Its closing clause names the buttons as the Spanish dialog labels them.
        QTest::newRow("spanish") << QStringLiteral("ZCTI_EULA_ESP.txt")
                                 << QStringLiteral("Al pulsar Aceptar, declara que ha le\u00eddo y acepta");
    }

    void shippedAgreements()
    {
        QFETCH(QString, file);
        QFETCH(QString, phrase);
        // ZCTI_BINARY_DIR must name the folder holding the agreements. Unset, it gives an empty
        // string and the path becomes /ZCTI_EULA_ITA.txt; the failure output prints the path to
        // show this.
        const QString path = qEnvironmentVariable("ZCTI_BINARY_DIR") + QLatin1Char('/') + file;
        QVERIFY2(shownAgreement(path).contains(phrase), qPrintable(path));
    }

    // Access counts as granted before any request is made; the request itself has only to return.
    void microphoneAlwaysGranted()
    {
        cocoaWrapper os;
        QVERIFY(os.isMicrophoneAccessGranted());
        os.requestMicrophoneAccess();
        QCOMPARE(os.GetOS(), 0);
    }
};

// Creates the QApplication that the dialogs need before the slots run.
QTEST_MAIN(TestStartupDialogs)
#include "tst_startupdialogs.moc"

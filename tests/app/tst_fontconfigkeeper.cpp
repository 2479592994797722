// The font configuration a short-lived application object (the program's
// screen probe) loads is the one the next application object uses, and that
// one lets it go. Which configuration is loaded shows in its file name:
// FONTCONFIG_FILE names another file once the probe is gone.
#include "FontConfigKeeper.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontDatabase>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <fontconfig/fontconfig.h>

namespace
{

// The files of the current font configuration, loading one if none is.
QStringList currentConfigFiles()
{
    FcConfig *config = FcConfigReference(nullptr);
    QStringList files;
    FcStrList *list = FcConfigGetConfigFiles(config);
    while (FcChar8 *file = FcStrListNext(list))
        files << QFile::decodeName(reinterpret_cast<const char *>(file));
    FcStrListDone(list);
    FcConfigDestroy(config);
    return files;
}

bool writeConfig(const QString &path, const QString &fontDir)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir></fontconfig>\n")
                          .arg(fontDir)
                          .toUtf8())
        > 0;
}

} // namespace

class tst_FontConfigKeeper : public QObject
{
    Q_OBJECT

private slots:
    void probeConfigurationServesTheApplication();
};

void tst_FontConfigKeeper::probeConfigurationServesTheApplication()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.conf"));
    const QString second = dir.filePath(QStringLiteral("second.conf"));
    QVERIFY(writeConfig(first, dir.path()));
    QVERIFY(writeConfig(second, dir.path()));

    static char name[] = "tst_fontconfigkeeper";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(first));
    FontConfigKeeper::keepForNextApplication();
    {
        QApplication probe(argc, argv);
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(second));
    {
        QApplication app(argc, argv);
        // What the window's first text does.
        QFontDatabase().families();
        QCOMPARE(currentConfigFiles(), QStringList{first});
    }
    // Gone with the application: the next use loads afresh.
    QCOMPARE(currentConfigFiles(), QStringList{second});
}

QTEST_APPLESS_MAIN(tst_FontConfigKeeper)
#include "tst_fontconfigkeeper.moc"

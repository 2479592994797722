// Favourites in zcti.ini: the library's group and the main program's group
// "FAVOURITES" (written here as the main program's settings store writes
// it) survive each other's saves; old library favourites are taken over.
#include "LinkoraFixture.h"

#include <QtCore/QSettings>
#include <QtTest/QtTest>

namespace
{

FavoriteEntry favourite(const QString &type, const QString &number, const QString &name)
{
    FavoriteEntry entry;
    entry.type = type;
    entry.number = number;
    entry.displayName = name;
    return entry;
}

// The main program's layout: "FAVOURITES/<n>/contact", from 1.
void writeMainProgramFavourites(const QString &path, const QStringList &contacts)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup("FAVOURITES");
    settings.remove("");
    for (int i = 0; i < contacts.size(); ++i)
        settings.setValue(QString("%1/contact").arg(i + 1), contacts.at(i));
    settings.endGroup();
}

QStringList mainProgramFavourites(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    QStringList contacts;
    for (int i = 1; settings.contains(QString("FAVOURITES/%1/contact").arg(i)); ++i)
        contacts << settings.value(QString("FAVOURITES/%1/contact").arg(i)).toString();
    return contacts;
}

QStringList numbers(const FavoriteList &list)
{
    QStringList out;
    for (const FavoriteEntry &entry : list)
        out << entry.number;
    return out;
}

} // namespace

class TestLinkoraFavourites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSessionTypes();
    }
    void equality();
    void bothWritersSurvive();
    void oldGroupReadOnceInNumericOrder();
    void failedWriteIsLogged();

private:
    // getFavoriteList in the library thread; the list it emitted.
    static FavoriteList fetch(LinkoraFixture &f)
    {
        FavoriteList got;
        QMetaObject::Connection c = QObject::connect(
            f.linkora.get(),
            &Linkora::sigFavouritesChanged,
            f.linkora.get(),
            [&got](const FavoriteList &list) {
                got = list;
            },
            Qt::DirectConnection);
        bool ok = false;
        f.inThread([&] {
            ok = f.linkora->getFavoriteList();
        });
        QObject::disconnect(c);
        return ok ? got : FavoriteList{favourite("", "failed", "")};
    }
};

void TestLinkoraFavourites::equality()
{
    FavoriteEntry a = favourite("work", "0211", "Anna");
    FavoriteEntry b = a;
    b.company = "ACME";
    b.addContact({"phone", "home", "9", false});
    QVERIFY(a == b);
    QVERIFY(a != favourite("work", "0211", "anna"));
    QVERIFY(a != favourite("home", "0211", "Anna"));
}

void TestLinkoraFavourites::bothWritersSurvive()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    const QString ini = f.dir.path() + "/zcti.ini";
    writeMainProgramFavourites(ini, {"Mario Rossi", "Luigi"});

    QCOMPARE(fetch(f), FavoriteList());
    const FavoriteEntry anna = favourite("work", "0211", "Anna");
    const FavoriteEntry bruno = favourite("mobile", "333", "Bruno");
    f.inThread([&] {
        QVERIFY(f.linkora->addFavourite(anna));
        QVERIFY(f.linkora->addFavourite(bruno));
        QVERIFY(f.linkora->addFavourite(anna)); // stored twice
        QVERIFY(f.linkora->addFavourite(favourite("x", "", "no number")));
    });
    QCOMPARE(mainProgramFavourites(ini), (QStringList{"Mario Rossi", "Luigi"}));

    // The main program saves: the library's favourites stay.
    writeMainProgramFavourites(ini, {"Luigi"});
    LinkoraFixture again;
    QFile::copy(ini, again.dir.path() + "/zcti.ini");
    QVERIFY(again.init());
    // The one without a number was written but is not read back.
    QCOMPARE(numbers(fetch(again)), (QStringList{"0211", "333", "0211"}));

    // Deleting removes every equal entry and renumbers from 0.
    f.inThread([&] {
        QVERIFY(f.linkora->deleteFavourite(anna));
    });
    QSettings settings(ini, QSettings::IniFormat);
    settings.beginGroup("LINKORA_FAVOURITES");
    QCOMPARE(settings.childGroups(), (QStringList{"0", "1"}));
    QCOMPARE(settings.value("0/number").toString(), QString("333"));
    QCOMPARE(settings.value("1/name").toString(), QString("no number"));
    settings.endGroup();
    QCOMPARE(mainProgramFavourites(ini), QStringList{"Luigi"});
    // A second fetch comes from memory.
    QCOMPARE(numbers(fetch(f)), (QStringList{"333", ""}));
    QTRY_VERIFY(f.mainLog().contains(
        "bool Linkora::deleteFavourite(const FavoriteEntry &) Deleting favorites: type  work  num  0211"));
}

// Favourites an earlier library wrote into "FAVOURITES" (its own layout),
// beside the main program's: taken over in numeric order while the
// library's group is absent, and not again once it exists, even empty.
void TestLinkoraFavourites::oldGroupReadOnceInNumericOrder()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    const QString ini = f.dir.path() + "/zcti.ini";
    {
        QSettings settings(ini, QSettings::IniFormat);
        for (int n : {10, 2, 0}) {
            settings.setValue(QString("FAVOURITES/%1/type").arg(n), "t");
            settings.setValue(QString("FAVOURITES/%1/number").arg(n), QString::number(100 + n));
            settings.setValue(QString("FAVOURITES/%1/name").arg(n), "n");
        }
        settings.setValue("FAVOURITES/1/contact", "Mario Rossi");
    }
    QCOMPARE(numbers(fetch(f)), (QStringList{"100", "102", "110"}));
    f.inThread([&] {
        for (const char *n : {"100", "102", "110"})
            QVERIFY(f.linkora->deleteFavourite(favourite("t", n, "n")));
    });
    // Empty again: the next fetch reads the file, whose library group is empty.
    QCOMPARE(fetch(f), FavoriteList());
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.value("FAVOURITES/1/contact").toString(), QString("Mario Rossi"));
    QCOMPARE(settings.value("FAVOURITES/10/number").toString(), QString("110"));
}

void TestLinkoraFavourites::failedWriteIsLogged()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // A directory where the file should be: the write cannot succeed.
    QVERIFY(QDir(f.dir.path()).mkdir("zcti.ini"));
    f.inThread([&] {
        QVERIFY(f.linkora->addFavourite(favourite("w", "0211", "A")));
    });
    QTRY_VERIFY(
        f.mainLog().contains("void Linkora::saveFavoritesToFile() const Failed to write the "
                             "favourites to "
                             + f.dir.path() + "/zcti.ini"));
    // The list in memory keeps the change.
    QCOMPARE(numbers(fetch(f)), QStringList{"0211"});
}

QTEST_GUILESS_MAIN(TestLinkoraFavourites)
#include "tst_linkora_favourites.moc"

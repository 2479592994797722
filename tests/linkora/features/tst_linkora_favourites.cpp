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
    settings.beginGroup(QStringLiteral("FAVOURITES"));
    settings.remove(QStringLiteral(""));
    for (int i = 0; i < contacts.size(); ++i)
        settings.setValue(QString(QStringLiteral("%1/contact")).arg(i + 1), contacts.at(i));
    settings.endGroup();
}

QStringList mainProgramFavourites(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    QStringList contacts;
    for (int i = 1; settings.contains(QString(QStringLiteral("FAVOURITES/%1/contact")).arg(i)); ++i)
        contacts << settings.value(QString(QStringLiteral("FAVOURITES/%1/contact")).arg(i)).toString();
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
        return ok ? got : FavoriteList{favourite(QStringLiteral(""), QStringLiteral("failed"), QStringLiteral(""))};
    }
};

void TestLinkoraFavourites::equality()
{
    FavoriteEntry a = favourite(QStringLiteral("work"), QStringLiteral("0211"), QStringLiteral("Anna"));
    FavoriteEntry b = a;
    b.company = QStringLiteral("ACME");
    b.addContact({QStringLiteral("phone"), QStringLiteral("home"), QStringLiteral("9"), false});
    QVERIFY(a == b);
    QVERIFY(a != favourite(QStringLiteral("work"), QStringLiteral("0211"), QStringLiteral("anna")));
    QVERIFY(a != favourite(QStringLiteral("home"), QStringLiteral("0211"), QStringLiteral("Anna")));
}

void TestLinkoraFavourites::bothWritersSurvive()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    const QString ini = f.dir.path() + QStringLiteral("/zcti.ini");
    writeMainProgramFavourites(ini, {QStringLiteral("Mario Rossi"), QStringLiteral("Luigi")});

    QCOMPARE(fetch(f), FavoriteList());
    const FavoriteEntry anna = favourite(QStringLiteral("work"), QStringLiteral("0211"), QStringLiteral("Anna"));
    const FavoriteEntry bruno = favourite(QStringLiteral("mobile"), QStringLiteral("333"), QStringLiteral("Bruno"));
    f.inThread([&] {
        QVERIFY(f.linkora->addFavourite(anna));
        QVERIFY(f.linkora->addFavourite(bruno));
        QVERIFY(f.linkora->addFavourite(anna)); // stored twice
        QVERIFY(
            f.linkora->addFavourite(favourite(QStringLiteral("x"), QStringLiteral(""), QStringLiteral("no number"))));
    });
    QCOMPARE(mainProgramFavourites(ini), (QStringList{QStringLiteral("Mario Rossi"), QStringLiteral("Luigi")}));

    // The main program saves: the library's favourites stay.
    writeMainProgramFavourites(ini, {QStringLiteral("Luigi")});
    LinkoraFixture again;
    QFile::copy(ini, again.dir.path() + QStringLiteral("/zcti.ini"));
    QVERIFY(again.init());
    // The one without a number was written but is not read back.
    QCOMPARE(numbers(fetch(again)),
             (QStringList{QStringLiteral("0211"), QStringLiteral("333"), QStringLiteral("0211")}));

    // Deleting removes every equal entry and renumbers from 0.
    f.inThread([&] {
        QVERIFY(f.linkora->deleteFavourite(anna));
    });
    QSettings settings(ini, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("LINKORA_FAVOURITES"));
    QCOMPARE(settings.childGroups(), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    QCOMPARE(settings.value(QStringLiteral("0/number")).toString(), QString(QStringLiteral("333")));
    QCOMPARE(settings.value(QStringLiteral("1/name")).toString(), QString(QStringLiteral("no number")));
    settings.endGroup();
    QCOMPARE(mainProgramFavourites(ini), QStringList{QStringLiteral("Luigi")});
    // A second fetch comes from memory.
    QCOMPARE(numbers(fetch(f)), (QStringList{QStringLiteral("333"), QStringLiteral("")}));
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral(
        "bool Linkora::deleteFavourite(const FavoriteEntry &) Deleting favorites: type  work  num  0211")));
}

// Favourites an earlier library wrote into "FAVOURITES" (its own layout),
// beside the main program's: taken over in numeric order while the
// library's group is absent, and not again once it exists, even empty.
void TestLinkoraFavourites::oldGroupReadOnceInNumericOrder()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    const QString ini = f.dir.path() + QStringLiteral("/zcti.ini");
    {
        QSettings settings(ini, QSettings::IniFormat);
        for (int n : {10, 2, 0}) {
            settings.setValue(QString(QStringLiteral("FAVOURITES/%1/type")).arg(n), QStringLiteral("t"));
            settings.setValue(QString(QStringLiteral("FAVOURITES/%1/number")).arg(n), QString::number(100 + n));
            settings.setValue(QString(QStringLiteral("FAVOURITES/%1/name")).arg(n), QStringLiteral("n"));
        }
        settings.setValue(QStringLiteral("FAVOURITES/1/contact"), QStringLiteral("Mario Rossi"));
    }
    QCOMPARE(numbers(fetch(f)), (QStringList{QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("110")}));
    f.inThread([&] {
        for (const char *n : {"100", "102", "110"})
            QVERIFY(
                f.linkora->deleteFavourite(favourite(QStringLiteral("t"), QString::fromUtf8(n), QStringLiteral("n"))));
    });
    // Empty again: the next fetch reads the file, whose library group is empty.
    QCOMPARE(fetch(f), FavoriteList());
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("FAVOURITES/1/contact")).toString(), QString(QStringLiteral("Mario Rossi")));
    QCOMPARE(settings.value(QStringLiteral("FAVOURITES/10/number")).toString(), QString(QStringLiteral("110")));
}

void TestLinkoraFavourites::failedWriteIsLogged()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // A directory where the file should be: the write cannot succeed.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("zcti.ini")));
    f.inThread([&] {
        QVERIFY(f.linkora->addFavourite(favourite(QStringLiteral("w"), QStringLiteral("0211"), QStringLiteral("A"))));
    });
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("void Linkora::saveFavoritesToFile() const Failed to write the "
                                                    "favourites to ")
                                     + f.dir.path() + QStringLiteral("/zcti.ini")));
    // The list in memory keeps the change.
    QCOMPARE(numbers(fetch(f)), QStringList{QStringLiteral("0211")});
}

QTEST_GUILESS_MAIN(TestLinkoraFavourites)
#include "tst_linkora_favourites.moc"

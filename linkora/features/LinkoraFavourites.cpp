// Favourite numbers, kept in zcti.ini beside the main program's settings.
// The main program owns the group "FAVOURITES"; the library keeps its own
// group, so neither save erases the other's favourites. Favourites that an
// earlier library wrote into "FAVOURITES" are taken over once, while the
// library's group does not exist yet.
#include "Linkora.h"
#include "LinkoraFeatureTexts.h"
#include "LinkoraSignalQueue.h"

#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QSettings>

#include <algorithm>

using namespace LinkoraFeatureTexts;

namespace
{

// "2" before "10"; names that are no numbers last, by text.
QStringList numericallySorted(QStringList names)
{
    // For example, "10", "abc", "2", "1" becomes "1", "2", "10", "abc". Names of equal value, such
    // as "02" and "2", fall through to the text comparison, which keeps the order well defined.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        bool aNum = false;
        bool bNum = false;
        const qlonglong av = a.toLongLong(&aNum);
        const qlonglong bv = b.toLongLong(&bNum);
        if (aNum != bNum)
            return aNum;
        if (aNum && av != bv)
            return av < bv;
        return a < b;
    });
    return names;
}

// The favourites of one group in the library's layout; entries without a
// number (the main program's, for one) are skipped.
FavoriteList readFavourites(QSettings &settings, const QString &group)
{
    FavoriteList list;
    settings.beginGroup(group);
    // The groups are named by list position, so sorting by value restores the saved order. By
    // text, an eleventh favourite, "10", would land between "1" and "2".
    const QStringList children = numericallySorted(settings.childGroups());
    for (const QString &child : children) {
        settings.beginGroup(child);
        FavoriteEntry entry;
        entry.type = settings.value(QLatin1String(typeKey)).toString();
        entry.number = settings.value(QLatin1String(numberKey)).toString();
        entry.displayName = settings.value(QLatin1String(nameKey)).toString();
        // Closed before the number is tested, so a skipped entry leaves the group nesting balanced
        // too.
        settings.endGroup();
        if (!entry.number.isEmpty())
            list.append(entry);
    }
    settings.endGroup();
    return list;
}

} // namespace

// Appends to the list without clearing it. getFavoriteList() calls it only while the list is
// empty; a second load on top would double every entry.
void Linkora::loadFavoritesFromFile()
{
    QSettings settings(m_workingDir + QLatin1String(favouritesFile), QSettings::IniFormat);
    const QString own = QLatin1String(favouritesGroup);
    // The presence of the group decides, not its content: once the library has saved an empty
    // list, the old favourites do not come back.
    const bool hasOwn = settings.childGroups().contains(own);
    m_favourites.append(readFavourites(settings, hasOwn ? own : QLatin1String(oldFavouritesGroup)));
}

// Writes the whole list anew. A failure is only logged, so addFavourite() and deleteFavourite()
// answer true even then.
void Linkora::saveFavoritesToFile() const
{
    const QString path = m_workingDir + QLatin1String(favouritesFile);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(favouritesGroup));
    // An empty key removes everything in the current group. Without this, going from three
    // favourites to two would leave the old subgroup "2" to be loaded again.
    settings.remove(QString());
    for (int i = 0; i < m_favourites.size(); ++i) {
        const FavoriteEntry &entry = m_favourites.at(i);
        settings.beginGroup(QString::number(i));
        settings.setValue(QLatin1String(typeKey), entry.type);
        settings.setValue(QLatin1String(numberKey), entry.number);
        settings.setValue(QLatin1String(nameKey), entry.displayName);
        settings.endGroup();
    }
    // A plain key, not a subgroup, so readFavourites() never takes it for an entry; the reader
    // does not use the number.
    settings.setValue(QLatin1String(countKey), m_favourites.size());
    settings.endGroup();
    // QSettings may delay writing; only after sync() does the status tell whether the file was
    // written.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        log(TRWL::PRIO_ERROR) << saveFavoritesSig << writeFailed << path << TRWL::endl;
}

bool Linkora::getFavoriteList()
{
    static const char sig[] = "bool Linkora::getFavoriteList()";
    if (!inLibraryThread()) {
        return invokeQueued("getFavoriteList", sig);
    }
    log(TRWL::PRIO_INFO) << sig << gettingFavourites << TRWL::endl;
    // The file is read only while the list is empty; later calls answer from memory. The signal
    // goes out even for an empty list.
    if (m_favourites.isEmpty())
        loadFavoritesFromFile();
    m_signalQueue->emitSignal(&Linkora::sigFavouritesChanged, m_favourites);
    return true;
}

bool Linkora::addFavourite(const FavoriteEntry &entry)
{
    static const char sig[] = "bool Linkora::addFavourite(const FavoriteEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<FavoriteEntry>("FavoriteEntry");
        return invokeQueued("addFavourite", sig, Q_ARG(FavoriteEntry, entry));
    }
    log(TRWL::PRIO_INFO) << sig << addingFavourite << entry.type << numText << entry.number << TRWL::endl;
    // Equal entries are not looked for, so adding one twice stores it twice. No signal is emitted
    // here.
    m_favourites.append(entry);
    saveFavoritesToFile();
    return true;
}

bool Linkora::deleteFavourite(const FavoriteEntry &entry)
{
    static const char sig[] = "bool Linkora::deleteFavourite(const FavoriteEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<FavoriteEntry>("FavoriteEntry");
        return invokeQueued("deleteFavourite", sig, Q_ARG(FavoriteEntry, entry));
    }
    log(TRWL::PRIO_INFO) << sig << deletingFavourite << entry.type << numText << entry.number << TRWL::endl;
    // Removes every entry that compares equal, duplicates included. Without a match the file is
    // rewritten with the same list.
    m_favourites.removeAll(entry);
    saveFavoritesToFile();
    return true;
}

/*
 * Tries two folders in turn for the media plugin and keeps the first whose root object offers
 * MediaBackend; the outcome, null included, is held for the rest of the run.
 */
#include "MediaModule.h"

#include "MediaBackend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QPluginLoader>
#include <QtCore/QStringList>

namespace
{

MediaBackend *load()
{
    QStringList errors;
    for (const QString &dir : {QCoreApplication::applicationDirPath(), QString::fromUtf8(ZCTI_MEDIA_MODULE_DIR)}) {
        // Never unloaded: its players live as long as their windows.
        const QString path = dir + QLatin1Char('/') + QLatin1String(ZCTI_MEDIA_MODULE_FILE);
        QPluginLoader loader(path);
        if (auto *backend = qobject_cast<MediaBackend *>(loader.instance()))
            return backend;
        errors << path + QLatin1String(": ") + loader.errorString();
        loader.unload();
    }
    qCritical() << "Media module not loaded, no audio devices or playback:" << errors;
    return nullptr;
}

} // namespace

MediaBackend *MediaModule::backend()
{
    // A function-local static is initialised once, even with several threads calling, so a failed
    // load is not tried again.
    static MediaBackend *const backend = load();
    return backend;
}

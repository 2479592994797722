#include "ZCredentialStore.h"

#include <QtCore/QLibrary>

void ZCredentialStore::prepare()
{
    // The keychain reaches the secret service through libsecret, which it
    // loads at its first job. Loaded once, it stays.
    QLibrary(QStringLiteral("secret-1"), 0).load();
}

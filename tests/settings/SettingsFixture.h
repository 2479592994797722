#pragma once

#include "TracewellWriter.h"

#include <QtCore/QMap>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>

class Logger;
class ZSettingsDialog;

// Reaches the dialog's form, which the dialog builds only when first shown or edited.
class ZSettingsDialogTest
{
public:
    static void buildForm(ZSettingsDialog &dialog);
    static bool hasForm(const ZSettingsDialog &dialog);
};

// A settings directory of its own and the program's logger on a memory sink,
// for one test function.
class SettingsFixture
{
public:
    SettingsFixture();
    ~SettingsFixture();

    QString file() const;
    // Writes the keys ("GROUP/key") into zcti.ini, creating it.
    void write(const QMap<QString, QVariant> &values) const;
    QVariant read(const QString &key) const;
    bool contains(const QString &key) const;
    // The raw lines of the file.
    QString text() const;
    // "<priority> <items joined by blanks>" per record.
    QStringList logLines() const;

    QTemporaryDir dir;

private:
    std::unique_ptr<Logger> m_logger;
    std::shared_ptr<MemoryWriter> m_memory;
};

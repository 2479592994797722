#pragma once

#include <QtCore/QFutureWatcher>

class QAbstractItemModel;
class ContactsModel;
class CdrModel;

namespace ModelRelease
{
// Deletes a model that no view or proxy shows any more, later and in a worker
// thread: tearing down a phonebook or a call history of tens of thousands of
// rows would hold the GUI thread for a long moment. Called in the model's thread.
void deleteLater(QAbstractItemModel *model);

// Hands the memory that threads have freed back to the system, in a worker.
// The allocator keeps what each thread frees for that thread, so the scratch
// data of a model build and a released model would stay resident otherwise.
void returnFreedMemory();

using ContactsWatcher = QFutureWatcher<ContactsModel *>;
using CdrWatcher = QFutureWatcher<CdrModel *>;

// The model of a finished build when `watcher` is the latest one, which is
// then cleared; null for an empty result, and for a stale one, whose model is
// deleted later.
template<typename Model>
Model *takeLatest(QFutureWatcher<Model *> *watcher, QFutureWatcher<Model *> *&latest)
{
    Model *model = watcher->result();
    if (!model)
        return nullptr;
    if (watcher != latest) {
        deleteLater(model);
        return nullptr;
    }
    latest = nullptr;
    return model;
}
} // namespace ModelRelease

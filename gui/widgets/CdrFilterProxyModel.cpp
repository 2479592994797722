#include "CdrFilterProxyModel.h"

#include "CallAttribute.h"
#include "CdrDateText.h"
#include "DirectoryItemRole.h"
#include "DirectorySearch.h"

namespace
{
bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

int attributesOf(const QVariant &value)
{
    if (value.canConvert<LINKORA::CallAttributeFlags>())
        return int(value.value<LINKORA::CallAttributeFlags>());
    bool ok = false;
    const int flags = value.toInt(&ok);
    return ok ? flags : 0;
}

const int fromInternalMask = 0x180001;
const int fromExternalMask = 0x6;
const int fromAnyMask = 0x180007;
const int toDirectMask = 0x6010;
} // namespace

CdrFilterProxyModel::CdrFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(0);
}

void CdrFilterProxyModel::setCdrFilter(ZctiConfig::ZCdrFilterFlags value)
{
    if (value == cdrFilter)
        return;
    cdrFilter = value;
    invalidateFilter();
}

void CdrFilterProxyModel::setFilterDateRange(const QDate &from, const QDate &to)
{
    if (from == minimumDate && to == maximumDate)
        return;
    minimumDate = from;
    maximumDate = to;
    invalidateFilter();
}

void CdrFilterProxyModel::setFilterMinimumDate(const QDate &date)
{
    setFilterDateRange(date, maximumDate);
}

void CdrFilterProxyModel::setFilterMaximumDate(const QDate &date)
{
    setFilterDateRange(minimumDate, date);
}

bool CdrFilterProxyModel::dateInRange(const QDate &date) const
{
    return (!minimumDate.isValid() || date >= minimumDate) && (!maximumDate.isValid() || date <= maximumDate);
}

ZctiConfig::ZCdrFilterFlags CdrFilterProxyModel::categoriesOf(const QString &callType, int attributes)
{
    const bool missedIn = containsAny(callType, {"NOANSWER_LOCAL_IN", "NOANSWER_IN"});
    const bool missedOut = containsAny(callType, {"NOANSWER_LOCAL_OUT", "NOANSWER_OUT"});
    const bool incoming = containsAny(
        callType,
        {"ANSWER_LOCAL_IN", "ANSWER_IN", "NOANSWER_LOCAL_IN", "NOANSWER_IN", "VOICEMAIL_LOCAL_IN", "VOICEMAIL_IN"});
    const bool outgoing =
        containsAny(callType,
                    {"ANSWER_LOCAL_OUT", "ANSWER_OUT", "NOANSWER_LOCAL_OUT", "NOANSWER_OUT", "VOICEMAIL_LOCAL_OUT"});

    ZctiConfig::ZCdrFilterFlags categories;
    if (incoming) {
        categories |= ZctiConfig::CdrIncoming;
        if (attributes & fromInternalMask)
            categories |= ZctiConfig::CdrFromInternal;
        if (attributes & fromExternalMask)
            categories |= ZctiConfig::CdrFromExternal;
        if (!(attributes & fromAnyMask))
            categories |= ZctiConfig::CdrFromOther;
        if (attributes & toDirectMask)
            categories |= ZctiConfig::CdrToDirect;
        if (attributes & LINKORA::TO_CALLG)
            categories |= ZctiConfig::CdrToGroup;
        if (attributes & LINKORA::TO_QUEUE)
            categories |= ZctiConfig::CdrToQueue;
    }
    if (outgoing)
        categories |= ZctiConfig::CdrOutgoing;
    if (missedIn || missedOut)
        categories |= ZctiConfig::CdrNotAnswered;
    if ((incoming && !missedIn) || (outgoing && !missedOut))
        categories |= ZctiConfig::CdrAnswered;
    return categories;
}

bool CdrFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return true;
    const QModelIndex first = sourceModel()->index(sourceRow, 0, sourceParent);
    const ZctiConfig::ZCdrFilterFlags categories =
        categoriesOf(first.data(EntryRole).toString(), attributesOf(first.data(SourceRole)));
    // A category the filter leaves out hides its records.
    if (int(categories & ~cdrFilter) != 0)
        return false;

    if (minimumDate.isValid() || maximumDate.isValid()) {
        const QString text = sourceModel()->index(sourceRow, 3, sourceParent).data().toString();
        const QDate date = CdrDateText::dayOf(text);
        if (minimumDate.isValid() && (!date.isValid() || date < minimumDate))
            return false;
        if (maximumDate.isValid() && date.isValid() && date > maximumDate)
            return false;
    }
    return DirectorySearch::proxyAcceptsRow(*this, sourceRow, sourceParent);
}

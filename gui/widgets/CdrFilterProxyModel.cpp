/*
 * Decides which call records are shown, by category flags, date range and text search. factsOf()
 * reduces a row to its categories and day; filterAcceptsRow() tests those first and leaves the
 * text search to DirectorySearch. The facts can be worked out ahead: attachRowFacts() stores them
 * on a model, and setSourceModel() takes them over if they still fit. Attach them before setting
 * the model, otherwise each row is evaluated when asked for.
 */
#include "CdrFilterProxyModel.h"

#include "CallAttribute.h"
#include "CdrDateText.h"
#include "DirectoryItemRole.h"
#include "DirectorySearch.h"

#include <QtCore/QPair>
#include <QtCore/QVector>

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
    // The type the history model stores, read without a conversion: the filter asks for every row.
    static const int flagsType = qMetaTypeId<LINKORA::CallAttributeFlags>();
    // The direct cast is valid only because the stored type was just compared.
    if (value.userType() == flagsType)
        return int(*static_cast<const LINKORA::CallAttributeFlags *>(value.constData()));
    if (value.canConvert<LINKORA::CallAttributeFlags>())
        return int(value.value<LINKORA::CallAttributeFlags>());
    bool ok = false;
    const int flags = value.toInt(&ok);
    // A value that cannot be read counts as no attributes, which makes an incoming call "from
    // other".
    return ok ? flags : 0;
}

const int fromInternalMask = 0x180001;
const int fromExternalMask = 0x6;
// Must stay the union of the two masks above: 0x180001 | 0x6 = 0x180007. A bit missing here would
// put a call in "from other" as well as in its real origin.
const int fromAnyMask = 0x180007;
const int toDirectMask = 0x6010;
} // namespace

CdrFilterProxyModel::CdrFilterProxyModel(QObject *parent)
    : DirectoryFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(0);
}

void CdrFilterProxyModel::setCdrFilter(ZctiConfig::ZCdrFilterFlags value)
{
    if (value == cdrFilter)
        return;
    cdrFilter = value;
    refilter();
}

// Sets both ends together so that a new range filters once instead of twice.
void CdrFilterProxyModel::setFilterDateRange(const QDate &from, const QDate &to)
{
    if (from == minimumDate && to == maximumDate)
        return;
    minimumDate = from;
    maximumDate = to;
    refilter();
}

void CdrFilterProxyModel::setFilterMinimumDate(const QDate &date)
{
    setFilterDateRange(date, maximumDate);
}

void CdrFilterProxyModel::setFilterMaximumDate(const QDate &date)
{
    setFilterDateRange(minimumDate, date);
}

// An invalid bound leaves that side open; both bounds are inclusive.
bool CdrFilterProxyModel::dateInRange(const QDate &date) const
{
    return (!minimumDate.isValid() || date >= minimumDate) && (!maximumDate.isValid() || date <= maximumDate);
}

namespace
{
struct TypeBits {
    bool missedIn;
    bool missedOut;
    bool incoming;
    bool outgoing;
};

// Words match anywhere in the code, so "NOANSWER_IN" also contains "ANSWER_IN". That is why there
// is no "answered" bit here; categoriesOf() derives it from a direction that was not missed.
TypeBits bitsOf(const QString &callType)
{
    return {
        containsAny(callType, {"NOANSWER_LOCAL_IN", "NOANSWER_IN"}),
        containsAny(callType, {"NOANSWER_LOCAL_OUT", "NOANSWER_OUT"}),
        containsAny(
            callType,
            {"ANSWER_LOCAL_IN", "ANSWER_IN", "NOANSWER_LOCAL_IN", "NOANSWER_IN", "VOICEMAIL_LOCAL_IN", "VOICEMAIL_IN"}),
        containsAny(callType,
                    {"ANSWER_LOCAL_OUT", "ANSWER_OUT", "NOANSWER_LOCAL_OUT", "NOANSWER_OUT", "VOICEMAIL_LOCAL_OUT"})};
}

// The codes the PBX sends, worked out once: filtering a long history asks for every row.
TypeBits typeBits(const QString &callType)
{
    static const QVector<QPair<QString, TypeBits>> known = [] {
        QVector<QPair<QString, TypeBits>> table;
        for (const char *code : {"NOANSWER_IN",
                                 "ANSWER_IN",
                                 "NOANSWER_OUT",
                                 "ANSWER_OUT",
                                 "NOANSWER_LOCAL_IN",
                                 "ANSWER_LOCAL_IN",
                                 "NOANSWER_LOCAL_OUT",
                                 "ANSWER_LOCAL_OUT",
                                 "VOICEMAIL_LOCAL_IN",
                                 "VOICEMAIL_IN",
                                 "VOICEMAIL_LOCAL_OUT"}) {
            const QString text = QString::fromLatin1(code);
            table.append({text, bitsOf(text)});
        }
        return table;
    }();
    for (const auto &entry : known) {
        if (entry.first == callType)
            return entry.second;
    }
    // Codes outside the table are still classified, by the slower substring search.
    return bitsOf(callType);
}
} // namespace

// "NOANSWER_IN" with attributes 0x2 yields at least incoming, from external and not answered. A
// code that matches no word yields no category at all.
ZctiConfig::ZCdrFilterFlags CdrFilterProxyModel::categoriesOf(const QString &callType, int attributes)
{
    const TypeBits bits = typeBits(callType);
    const bool missedIn = bits.missedIn;
    const bool missedOut = bits.missedOut;
    const bool incoming = bits.incoming;
    const bool outgoing = bits.outgoing;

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
    // Voicemail codes count as answered, since they set a direction but no missed bit.
    if ((incoming && !missedIn) || (outgoing && !missedOut))
        categories |= ZctiConfig::CdrAnswered;
    return categories;
}

CdrFilterProxyModel::RowFacts CdrFilterProxyModel::factsOf(const QAbstractItemModel &model, int row, bool withDay)
{
    const QModelIndex first = model.index(row, 0);
    RowFacts facts{int(categoriesOf(first.data(EntryRole).toString(), attributesOf(first.data(SourceRole)))), noDay};
    if (withDay) {
        // The day is read from the text of column 3. If it is no date, the row keeps noDay.
        const QDate day = CdrDateText::dayOf(model.index(row, 3).data().toString());
        if (day.isValid())
            facts.day = qint32(day.toJulianDay());
    }
    return facts;
}

bool CdrFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Only top-level rows are call records; nested ones always pass.
    if (sourceParent.isValid())
        return true;
    const bool byDate = minimumDate.isValid() || maximumDate.isValid();
    // Rows without prepared facts are evaluated now, and the date is parsed only when a bound is
    // set. Since the test below looks for categories outside the filter, a row without categories
    // is never hidden by it.
    const RowFacts row = sourceRow < facts.size() ? facts.at(sourceRow) : factsOf(*sourceModel(), sourceRow, byDate);
    // A category the filter leaves out hides its records.
    if ((row.categories & ~int(cdrFilter)) != 0)
        return false;

    if (byDate) {
        const QDate date = row.day == noDay ? QDate() : QDate::fromJulianDay(row.day);
        // A record without a readable date fails a lower bound but passes an upper one.
        if (minimumDate.isValid() && (!date.isValid() || date < minimumDate))
            return false;
        if (maximumDate.isValid() && date.isValid() && date > maximumDate)
            return false;
    }
    return DirectorySearch::proxyAcceptsRow(*this, sourceRow, sourceParent);
}

namespace
{
constexpr char kRowFacts[] = "zctiCdrRowFacts";
} // namespace

// Includes the day even if no date filter is set yet, so the facts also serve a range chosen
// later. They are indexed by row, so the model must already hold its final rows.
void CdrFilterProxyModel::attachRowFacts(QAbstractItemModel *model)
{
    const int rows = model->rowCount();
    QVector<RowFacts> all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r)
        all.append(factsOf(*model, r, true));
    model->setProperty(kRowFacts, QVariant::fromValue(all));
}

void CdrFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // Facts belong to the previous model's rows and must go before another model is read.
    dropFacts();
    const QVariant stored = model ? model->property(kRowFacts) : QVariant();
    if (stored.isValid()) {
        // The facts are handed over once; clearing the property keeps a later proxy from picking
        // up outdated ones.
        model->setProperty(kRowFacts, QVariant());
        facts = stored.value<QVector<RowFacts>>();
        // A different row count means the model changed after attaching, so the facts are
        // discarded. Otherwise they are used until the watch reports.
        if (facts.size() == model->rowCount())
            factsWatch.watch(model, this, [this] {
                dropFacts();
            });
        else
            facts.clear();
    }
    // Called last so that any filtering it sets off already finds the facts in place.
    DirectoryFilterProxyModel::setSourceModel(model);
}

// With the list empty, filterAcceptsRow() goes back to reading the model, so dropping facts costs
// time but does not change the rule applied.
void CdrFilterProxyModel::dropFacts()
{
    factsWatch.stop();
    facts.clear();
}

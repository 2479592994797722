#pragma once

#include <QtCore/QRegExp>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class QModelIndex;
class QSortFilterProxyModel;

// The search-field rule of the directory and call-history views: the typed
// text is split at blanks and every word must occur in the row's search text,
// in any order and letter case. Words are plain text, so "+39" or "a.b" match
// themselves.
namespace DirectorySearch
{
bool matchesAllWords(const QString &typed, const QString &searchText);

// A typed word with its letters folded once, as QString folds them when it
// searches without regard to case, so that a row's text is folded while it
// is scanned instead of through QString's general search.
struct FoldedWord {
    QString text;
    QVector<uint> folded; // empty when the word holds surrogates: searched by QString then
};

// Whether every word occurs in one of `pieces`: a row's search text given as
// the pieces it joins with single blanks, so that it need not be made. No word
// holds a blank, so none spans two pieces.
bool containsAllIn(const QVector<FoldedWord> &words, const QStringView *pieces, int count);
// The same with one more piece of ASCII text, its letters already folded.
bool containsAllIn(const QVector<FoldedWord> &words,
                   const QStringView *pieces,
                   int count,
                   const char *foldedAscii,
                   int size);

// The folded words a proxy filters by now: those of the pass open for it, or
// `scratch` filled from its pattern.
const QVector<FoldedWord> &foldedWordsOf(const QSortFilterProxyModel &proxy, QVector<FoldedWord> &scratch);

// The rule applied by a proxy to one source row: number rows (with a valid
// parent) always pass; other rows match the proxy's filter pattern against
// the filter role of its key column.
bool proxyAcceptsRow(const QSortFilterProxyModel &proxy, int sourceRow, const QModelIndex &sourceParent);

// A proxy's filter pattern held for one pass over its rows, while this lives
// in the proxy's thread. The proxy hands its pattern out only as a copy of
// the whole expression, which costs more than matching a row; a pass opened
// around a call of ours that filters rows (setting the model or the pattern)
// reads it once. Outside a pass the pattern is read for each row.
class Pass
{
public:
    // The pattern the proxy holds now.
    explicit Pass(const QSortFilterProxyModel &proxy);
    // The pattern about to be given to the proxy within this pass.
    Pass(const QSortFilterProxyModel &proxy, const QRegExp &pattern);
    ~Pass();
    Pass(const Pass &) = delete;
    Pass &operator=(const Pass &) = delete;

    // The innermost pass open for `proxy`, or null.
    static const Pass *of(const QSortFilterProxyModel &proxy);

    const QRegExp &pattern() const
    {
        return m_pattern;
    }
    // The typed words; empty when every row passes.
    const QStringList &words() const
    {
        return m_words;
    }
    const QVector<FoldedWord> &foldedWords() const
    {
        return m_folded;
    }

    // The filter texts of the top-level rows by model row, read beforehand by the proxy, or null.
    void useTexts(const QVector<QString> *texts)
    {
        m_texts = texts;
    }
    const QVector<QString> *texts() const
    {
        return m_texts;
    }

private:
    const QSortFilterProxyModel *m_proxy;
    QRegExp m_pattern;
    QStringList m_words;
    QVector<FoldedWord> m_folded;
    const QVector<QString> *m_texts = nullptr;
    Pass *m_outer;
};
} // namespace DirectorySearch

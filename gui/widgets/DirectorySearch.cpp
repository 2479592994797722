/*
 * Splits the typed text into words, folds their case once and looks for each word in a row's text,
 * folding that text unit by unit during the scan. proxyAcceptsRow applies this to a proxy's row,
 * with the words of the open Pass or, without one, of the proxy's pattern. Open passes form a
 * stack per thread, linked through m_outer, so they must end in the reverse order of their
 * creation, as scoped locals do.
 */
#include "DirectorySearch.h"

#include <QtCore/QSortFilterProxyModel>

#include <algorithm>

namespace DirectorySearch
{
namespace
{
thread_local Pass *innermost = nullptr;

QStringList wordsOf(const QString &typed)
{
    // The split cuts at spaces only, so a lone tab would become a word; input that is all
    // whitespace is caught first. Two spaces between words do no harm, as empty parts are skipped.
    if (typed.trimmed().isEmpty())
        return {};
    return typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

FoldedWord foldWord(const QString &word)
{
    FoldedWord w{word, {}};
    w.folded.reserve(word.size());
    for (const QChar c : word) {
        if (c.isSurrogate()) {
            // Emptied rather than cut short: the units before the surrogate would otherwise match
            // on their own as a shorter word.
            w.folded.clear();
            break;
        }
        w.folded << QChar::toCaseFolded(uint(c.unicode()));
    }
    return w;
}

QVector<FoldedWord> foldWords(const QStringList &words)
{
    QVector<FoldedWord> folded;
    folded.reserve(words.size());
    for (const QString &word : words)
        folded << foldWord(word);
    return folded;
}

// One unit folded on its own. A surrogate gets a value no folded BMP letter has: QString's
// search never matches a surrogate-free word over a window holding one.
inline uint foldUnit(ushort c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    if (QChar::isSurrogate(c))
        return 0xFFFFFFFFu;
    return QChar::toCaseFolded(uint(c));
}

// Whether `folded` occurs in `text` with each unit folded by `fold` as it is read.
template<typename Unit, typename Fold>
bool findFolded(const Unit *text, int size, const QVector<uint> &word, Fold fold)
{
    const uint *folded = word.constData();
    const int length = word.size();
    // Last start at which the word still fits: "ss" in "Rossi" gives 5 - 2 = 3, and the match is
    // found at 2. It is negative for a text shorter than the word, so the loop does not run. The
    // word must not be empty, since folded[0] is read; callers check that.
    const int last = size - length;
    for (int i = 0; i <= last; ++i) {
        if (fold(text[i]) != folded[0])
            continue;
        int k = 1;
        while (k < length && fold(text[i + k]) == folded[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

bool containsWord(QStringView searchText, const FoldedWord &word)
{
    if (word.folded.isEmpty())
        return searchText.contains(QStringView(word.text), Qt::CaseInsensitive);
    const ushort *text = reinterpret_cast<const ushort *>(searchText.utf16());
    return findFolded(text, int(searchText.size()), word.folded, [](ushort c) {
        return foldUnit(c);
    });
}

bool containsFoldedAscii(const char *text, int size, const FoldedWord &word)
{
    if (word.folded.isEmpty())
        return QString::fromLatin1(text, size).contains(QStringView(word.text), Qt::CaseInsensitive);
    // Units are only widened, not folded, so a capital letter in this text would never match. The
    // cast to uchar keeps a negative char from becoming a huge value.
    return findFolded(text, size, word.folded, [](char c) {
        return uint(uchar(c));
    });
}

bool containsAll(const QVector<FoldedWord> &words, const QString &searchText)
{
    const QStringView whole(searchText);
    return containsAllIn(words, &whole, 1);
}
} // namespace

bool matchesAllWords(const QString &typed, const QString &searchText)
{
    return containsAll(foldWords(wordsOf(typed)), searchText);
}

bool containsAllIn(const QVector<FoldedWord> &words, const QStringView *pieces, int count)
{
    return containsAllIn(words, pieces, count, nullptr, 0);
}

bool containsAllIn(const QVector<FoldedWord> &words,
                   const QStringView *pieces,
                   int count,
                   const char *foldedAscii,
                   int size)
{
    // Each word may be found in a different piece: "rossi 12" passes with "Mario Rossi" as a piece
    // and "123" as the ASCII text. An empty word list passes.
    for (const FoldedWord &word : words) {
        if (size > 0 && containsFoldedAscii(foldedAscii, size, word))
            continue;
        if (std::none_of(pieces, pieces + count, [&word](QStringView piece) {
                return containsWord(piece, word);
            }))
            return false;
    }
    return true;
}

const QVector<FoldedWord> &foldedWordsOf(const QSortFilterProxyModel &proxy, QVector<FoldedWord> &scratch)
{
    // The result refers into the pass or to `scratch`, so it must not outlive them.
    if (const Pass *pass = Pass::of(proxy))
        return pass->foldedWords();
    scratch = foldWords(wordsOf(proxy.filterRegExp().pattern()));
    return scratch;
}

bool proxyAcceptsRow(const QSortFilterProxyModel &proxy, int sourceRow, const QModelIndex &sourceParent)
{
    if (sourceParent.isValid())
        return true;
    const Pass *pass = Pass::of(proxy);
    QVector<FoldedWord> read;
    const QVector<FoldedWord> &words = foldedWordsOf(proxy, read);
    if (words.isEmpty())
        return true;
    if (const QVector<QString> *texts = pass ? pass->texts() : nullptr) {
        if (sourceRow >= 0 && sourceRow < texts->size())
            return containsAll(words, texts->at(sourceRow));
    }
    const QModelIndex cell = proxy.sourceModel()->index(sourceRow, proxy.filterKeyColumn(), sourceParent);
    return containsAll(words, cell.data(proxy.filterRole()).toString());
}

Pass::Pass(const QSortFilterProxyModel &proxy)
    : Pass(proxy, proxy.filterRegExp())
{
}

// Members are initialised in the order of their declaration, so m_words is ready when m_folded is
// made from it, and m_outer saves the former top of the stack before the body replaces it.
Pass::Pass(const QSortFilterProxyModel &proxy, const QRegExp &pattern)
    : m_proxy(&proxy)
    , m_pattern(pattern)
    , m_words(wordsOf(pattern.pattern()))
    , m_folded(foldWords(m_words))
    , m_outer(innermost)
{
    innermost = this;
}

Pass::~Pass()
{
    innermost = m_outer;
}

const Pass *Pass::of(const QSortFilterProxyModel &proxy)
{
    // Passes of other proxies may lie above the one sought, so the search goes outwards through
    // the stack.
    for (const Pass *pass = innermost; pass; pass = pass->m_outer) {
        if (pass->m_proxy == &proxy)
            return pass;
    }
    return nullptr;
}
} // namespace DirectorySearch

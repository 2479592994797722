/*
 * Turns the filters of several extension prototypes into a flat table of stanza, name and
 * namespace, and uses it to choose the prototype that builds the extension for a child element.
 * Prototypes come in through place, which tries add and hands those it refuses to the library's
 * own registration. For a parsed stanza, newInstance looks up the child's entry and may substitute
 * a sibling so that the results keep filter order. Entries point to prototypes owned by
 * m_prototypes, so the two lists must change together. Because add refuses overlapping elements,
 * at most one entry matches a child.
 */
#include "StanzaExtensionIndex.h"

#include <gloox/tag.h>

#include <algorithm>

namespace
{
const char kAnyChild[] = "/*/*";
const char kXmlnsTest[] = "[@xmlns='";

bool isNameChar(char c)
{
    // Path syntax such as '/' is not a name character, so a deeper path is refused: "/message/a/b"
    // leaves "a/b" as the name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.' || c == ':';
}

bool isName(const std::string &text, bool starAllowed)
{
    if (starAllowed && text == "*")
        return true;
    // The empty test is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), isNameChar);
}

// For "/message/stanza-id[@xmlns='urn:xmpp:sid:0']" the second slash is at 8, which gives stanza
// "message", name "stanza-id" and the quoted namespace. On false the element may be partly filled.
bool parseElement(const std::string &text, StanzaExtensionIndex::Element *element)
{
    // The shortest accepted form is four characters, as in "/a/b".
    if (text.size() < 4 || text[0] != '/')
        return false;
    const std::string::size_type slash = text.find('/', 1);
    if (slash == std::string::npos)
        return false;
    element->stanza = text.substr(1, slash - 1);
    std::string rest = text.substr(slash + 1);
    element->xmlns.clear();
    const std::string::size_type test = rest.find('[');
    if (test != std::string::npos) {
        const std::string predicate = rest.substr(test);
        rest.resize(test);
        // sizeof counts the terminating null, so the prefix is 9 characters. The shortest
        // predicate adds one namespace character and the closing "']", which makes 12, or prefix +
        // 3.
        const std::string::size_type prefix = sizeof kXmlnsTest - 1;
        if (predicate.compare(0, prefix, kXmlnsTest) != 0 || predicate.size() < prefix + 3
            || predicate.compare(predicate.size() - 2, 2, "']") != 0)
            return false;
        element->xmlns = predicate.substr(prefix, predicate.size() - prefix - 2);
        // A quote or bracket inside the value means a compound test, such as "[@xmlns='a' and
        // @b='c']", which has the right start and end but is more than one namespace.
        if (element->xmlns.empty() || element->xmlns.find_first_of("'[]|") != std::string::npos)
            return false;
    }
    element->name = rest;
    return isName(element->stanza, false) && isName(element->name, true);
}

bool sameStanza(const StanzaExtensionIndex::Element &a, const StanzaExtensionIndex::Element &b)
{
    return a.stanza == b.stanza;
}

// Whether one child could be named by both.
bool overlap(const StanzaExtensionIndex::Element &a, const StanzaExtensionIndex::Element &b)
{
    // An empty namespace counts as a wildcard: "/message/x" overlaps "/message/x[@xmlns='a']",
    // while the same name under two different namespaces does not overlap.
    return sameStanza(a, b) && (a.name == b.name || a.name == "*" || b.name == "*")
        && (a.xmlns == b.xmlns || a.xmlns.empty() || b.xmlns.empty());
}

bool matches(const StanzaExtensionIndex::Element &element, const gloox::Tag &child, const std::string &stanza)
{
    // As the library's filter tests them: the names, and the attribute as written.
    return element.stanza == stanza && (element.name == "*" || element.name == child.name())
        && (element.xmlns.empty() || child.findAttribute("xmlns") == element.xmlns);
}
} // namespace

StanzaExtensionIndex::StanzaExtensionIndex()
    : gloox::StanzaExtension(ExtensionType)
{
}

StanzaExtensionIndex::~StanzaExtensionIndex() = default;

// The output is complete only on true, since alternatives parsed before a bad one stay in it. An
// empty filter or a trailing '|' yields an empty alternative, which parseElement refuses.
bool StanzaExtensionIndex::parseFilter(const std::string &filter, std::vector<Element> *elements)
{
    elements->clear();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type bar = filter.find('|', start);
        Element element;
        if (!parseElement(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start), &element))
            return false;
        elements->push_back(element);
        if (bar == std::string::npos)
            return true;
        start = bar + 1;
    }
}

void StanzaExtensionIndex::drop(int extensionType)
{
    // Entries go first: the predicate reads through entry.prototype, which the second erase frees.
    m_entries.erase(std::remove_if(m_entries.begin(),
                                   m_entries.end(),
                                   [extensionType](const Entry &entry) {
                                       return entry.prototype->extensionType() == extensionType;
                                   }),
                    m_entries.end());
    m_prototypes.erase(std::remove_if(m_prototypes.begin(),
                                      m_prototypes.end(),
                                      [extensionType](const auto &prototype) {
                                          return prototype->extensionType() == extensionType;
                                      }),
                       m_prototypes.end());
}

// Ownership passes only on true. The pointer must not be one the index already holds, because drop
// would free it before its filter is read.
bool StanzaExtensionIndex::add(gloox::StanzaExtension *prototype)
{
    if (!prototype)
        return false;
    // As in the library's registry, the last prototype of a kind replaces the
    // one before, here or there: each child gives one extension of the kind.
    drop(prototype->extensionType());
    // With the predecessor gone, a replacement with the same filter does not collide with it in
    // the overlap check below.
    std::vector<Element> elements;
    if (!parseFilter(prototype->filterString(), &elements))
        return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        // One child, one extension: what another alternative or prototype names cannot be shared.
        for (size_t j = 0; j < i; ++j) {
            if (overlap(elements[i], elements[j]))
                return false;
        }
        for (const Entry &entry : m_entries) {
            if (overlap(entry.element, elements[i]))
                return false;
        }
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        // The count includes the element itself, so more than one means a companion. In
        // "/message/a|/message/b|/presence/c" the first two are ordered and the third is not.
        const bool ordered = std::count_if(elements.begin(),
                                           elements.end(),
                                           [&](const Element &other) {
                                               return sameStanza(other, elements[i]);
                                           })
            > 1;
        m_entries.push_back({elements[i], int(i), ordered, prototype});
    }
    m_prototypes.emplace_back(prototype);
    return true;
}

// A null prototype also reaches the callback, because add refuses it.
void StanzaExtensionIndex::place(gloox::StanzaExtension *prototype,
                                 const std::function<void(gloox::StanzaExtension *)> &registerWithLibrary)
{
    if (!add(prototype))
        registerWithLibrary(prototype);
}

const std::string &StanzaExtensionIndex::filterString() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string filter = kAnyChild;
    return filter;
}

const StanzaExtensionIndex::Entry *StanzaExtensionIndex::entryFor(const gloox::Tag &child,
                                                                  const std::string &stanza) const
{
    for (const Entry &entry : m_entries) {
        if (matches(entry.element, child, stanza))
            return &entry;
    }
    return nullptr;
}

const gloox::Tag *
StanzaExtensionIndex::inFilterOrder(const gloox::Tag &stanza, const gloox::Tag &child, const Entry &entry) const
{
    // The library lists a filter's matches alternative by alternative, each
    // in the stanza's order: the n-th of the prototype's children in the
    // stanza stands for the n-th in that order.
    std::vector<std::pair<int, const gloox::Tag *>> found;
    // With filter "/message/a|/message/b" and children b, a, the list is (1,b), (0,a) and sorts to
    // a, b. The call for b, at position 0, gets a, and the call for a gets b.
    size_t position = 0;
    for (const gloox::Tag *sibling : stanza.children()) {
        const Entry *other = entryFor(*sibling, stanza.name());
        if (!other || other->prototype != entry.prototype)
            continue;
        if (sibling == &child)
            position = found.size();
        found.emplace_back(other->alternative, sibling);
    }
    // The sort must be stable, so that children of the same alternative keep their stanza order.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    return position < found.size() ? found[position].second : &child;
}

// The stanza is found through the child's parent, so a tag without one gives null, as does a child
// that no entry matches.
gloox::StanzaExtension *StanzaExtensionIndex::newInstance(const gloox::Tag *tag) const
{
    const gloox::Tag *stanza = tag ? tag->parent() : nullptr;
    if (!stanza)
        return nullptr;
    const Entry *entry = entryFor(*tag, stanza->name());
    if (!entry)
        return nullptr;
    return entry->prototype->newInstance(entry->ordered ? inFilterOrder(*stanza, *tag, *entry) : tag);
}

gloox::Tag *StanzaExtensionIndex::tag() const
{
    return nullptr;
}

gloox::StanzaExtension *StanzaExtensionIndex::clone() const
{
    // Never part of a stanza: nothing copies it.
    return nullptr;
}

// Several stanza extensions behind one registration with the library.
//
// The library matches every registered extension against every stanza by
// parsing the extension's filter expression anew each time: with a dozen of
// them that is most of what an incoming chat message costs. The index is
// registered once with a filter that needs no attribute test and hands each
// child it is given to the extension whose element (stanza, name, namespace)
// it is, so the stanza ends up with the same extensions, in the same order
// for each kind, as if each had been registered itself.
#pragma once

#include <gloox/stanzaextension.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gloox
{
class Tag;
}

class StanzaExtensionIndex : public gloox::StanzaExtension
{
public:
    // Not an extension of any stanza: the kind it is registered under.
    static constexpr int ExtensionType = 54;

    // Every child of every stanza, for extensions that name one element per
    // kind of stanza.
    StanzaExtensionIndex();
    // For one extension alone: its own filter without the attribute tests,
    // so several elements it names for one kind of stanza keep their order.
    // Registered under the extension's own kind.
    static std::unique_ptr<StanzaExtensionIndex> alone(gloox::StanzaExtension *prototype);
    ~StanzaExtensionIndex() override;

    // Hands prototype to registerWithLibrary as the library should have it:
    // taken by this index, or in an index of its own, or as it is.
    void place(gloox::StanzaExtension *prototype,
               const std::function<void(gloox::StanzaExtension *)> &registerWithLibrary);

    // Takes the prototype when its filter is one the index can stand for
    // (alternatives of "/stanza/name" with at most a namespace test, and,
    // in the shared index, no two for one kind of stanza); false otherwise,
    // and the caller keeps it.
    bool add(gloox::StanzaExtension *prototype);

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override;
    gloox::StanzaExtension *clone() const override;

    // One alternative of a filter: "/stanza/name[@xmlns='ns']", "*" for any name.
    struct Element {
        std::string stanza;
        std::string name;
        std::string xmlns; // empty: any namespace
    };
    // The alternatives of filter in their order; false when it is not of that form.
    static bool parseFilter(const std::string &filter, std::vector<Element> *elements);

private:
    StanzaExtensionIndex(int type, std::string filter);

    struct Entry {
        Element element;
        const gloox::StanzaExtension *prototype;
    };
    const std::string m_filter;
    const bool m_shared;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<gloox::StanzaExtension>> m_prototypes;
};

// Several stanza extensions behind one registration with the library.
//
// The library matches every registered extension against every stanza by
// parsing the extension's filter expression anew each time: with a dozen of
// them that is most of what an incoming chat message costs. The index is
// registered once with a filter that needs no attribute test and hands each
// child it is given to the extension whose element (stanza, name, namespace)
// it is, so the stanza ends up with the same extensions, in the same order
// for each kind (the order of the kind's filter, then of the stanza), as if
// each had been registered itself.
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

    StanzaExtensionIndex();
    ~StanzaExtensionIndex() override;

    // Hands prototype to registerWithLibrary as the library should have it:
    // taken by this index, or as it is.
    void place(gloox::StanzaExtension *prototype,
               const std::function<void(gloox::StanzaExtension *)> &registerWithLibrary);

    // Takes the prototype when its filter is one the index can stand for
    // (alternatives of "/stanza/name" with at most a namespace test, no
    // child named by two of them or by another prototype); false otherwise,
    // and the caller keeps it. Either way it replaces the prototype of its
    // kind the index held.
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
    struct Entry {
        Element element;
        int alternative; // its place in the prototype's filter
        bool ordered; // the prototype names other elements of the same stanza
        const gloox::StanzaExtension *prototype;
    };
    void drop(int extensionType);
    const Entry *entryFor(const gloox::Tag &child, const std::string &stanza) const;
    // The child the library would have handed the prototype in child's place.
    const gloox::Tag *inFilterOrder(const gloox::Tag &stanza, const gloox::Tag &child, const Entry &entry) const;

    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<gloox::StanzaExtension>> m_prototypes;
};

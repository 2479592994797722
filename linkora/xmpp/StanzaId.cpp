/*
 * Reads the id and archive address from a stanza-id element, writes them back as a tag, and serves
 * as the prototype from which gloox builds further instances.
 */
#include "StanzaId.h"

#include <gloox/tag.h>

const std::string StanzaId::filter = std::string("/message/stanza-id[@xmlns='") + StanzaId::xmlns + "']";

StanzaId::StanzaId(const gloox::Tag *tag)
    : gloox::StanzaExtension(ExtensionType)
{
    // A missing or foreign tag leaves both strings empty, which is also the state of a registered
    // prototype.
    if (!tag || tag->name() != "stanza-id" || tag->xmlns() != xmlns)
        return;
    m_id = tag->findAttribute("id");
    m_by = tag->findAttribute("by");
}

const std::string &StanzaId::filterString() const
{
    return filter;
}

gloox::StanzaExtension *StanzaId::newInstance(const gloox::Tag *tag) const
{
    return new StanzaId(tag);
}

gloox::Tag *StanzaId::tag() const
{
    auto *t = new gloox::Tag("stanza-id");
    t->setXmlns(xmlns);
    t->addAttribute("id", m_id);
    t->addAttribute("by", m_by);
    return t;
}

gloox::StanzaExtension *StanzaId::clone() const
{
    auto *copy = new StanzaId();
    copy->m_id = m_id;
    copy->m_by = m_by;
    return copy;
}

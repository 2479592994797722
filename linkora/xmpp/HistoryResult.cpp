/*
 * Unwraps one archived message from the archive's result element. gloox picks stanzas by the
 * filter, and newInstance has the constructor parse them. Each object owns the gloox::Forward it
 * holds and deletes it when destroyed.
 */
#include "HistoryResult.h"

#include "XmppHistoryTexts.h"

#include <gloox/forward.h>
#include <gloox/gloox.h>
#include <gloox/tag.h>

const std::string HistoryResult::filter = std::string("/message/result[@xmlns='") + XmppHistoryTexts::mamNs + "']";

HistoryResult::HistoryResult(const gloox::Tag *tag)
    : gloox::StanzaExtension(ExtensionType)
{
    if (!tag || tag->name() != "result" || tag->xmlns() != XmppHistoryTexts::mamNs)
        return;
    // Without a forwarded child in this namespace m_forward stays null, so users of forward() must
    // check it.
    if (const gloox::Tag *forwarded = tag->findChild("forwarded", "xmlns", gloox::XMLNS_STANZA_FORWARDING))
        m_forward = new gloox::Forward(forwarded);
    m_id = tag->findAttribute("id");
    m_queryId = tag->findAttribute("queryid");
}

HistoryResult::~HistoryResult()
{
    delete m_forward;
}

const std::string &HistoryResult::filterString() const
{
    return filter;
}

gloox::StanzaExtension *HistoryResult::newInstance(const gloox::Tag *tag) const
{
    return new HistoryResult(tag);
}

gloox::Tag *HistoryResult::tag() const
{
    auto *t = new gloox::Tag("result");
    t->setXmlns(XmppHistoryTexts::mamNs);
    if (m_forward)
        t->addChild(m_forward->tag());
    return t;
}

gloox::StanzaExtension *HistoryResult::clone() const
{
    auto *copy = new HistoryResult();
    copy->m_id = m_id;
    copy->m_queryId = m_queryId;
    // The forward is cloned, not shared: with one pointer in two objects, both destructors would
    // delete it.
    if (m_forward)
        copy->m_forward = static_cast<gloox::Forward *>(m_forward->clone());
    return copy;
}

/*
 * Reads the element that closes an archive query's answer into plain values, and builds it back.
 * gloox matches stanzas against the filter and calls newInstance, whose constructor call parses
 * the tag; a null tag, or one of another name or namespace, leaves the defaults.
 */
#include "HistoryEnd.h"

#include "XmppHistoryTexts.h"

#include <QtCore/QString>

#include <gloox/tag.h>

const std::string HistoryEnd::filter = std::string("/iq/fin[@xmlns='") + XmppHistoryTexts::mamNs + "']";

namespace
{
// A missing child and text that is not a number both give 0, so a 0 does not prove that the server
// sent one.
long number(const gloox::Tag *set, const char *name)
{
    const gloox::Tag *child = set->findChild(name);
    if (!child)
        return 0;
    const std::string text = child->cdata();
    return QString::fromUtf8(text.data(), int(text.size())).toLong();
}
} // namespace

HistoryEnd::HistoryEnd(const gloox::Tag *tag)
    : gloox::StanzaExtension(ExtensionType)
{
    if (!tag || tag->name() != "fin" || tag->xmlns() != XmppHistoryTexts::mamNs)
        return;
    m_complete = tag->findAttribute("complete") == "true";
    const gloox::Tag *set = tag->findChild("set", "xmlns", XmppHistoryTexts::rsmNs);
    if (!set)
        return;
    m_first = number(set, "first");
    m_last = number(set, "last");
    m_count = number(set, "count");
    // An id such as "a7f" leaves m_last at 0 but is kept here as text.
    if (const gloox::Tag *last = set->findChild("last"))
        m_lastId = last->cdata();
}

const std::string &HistoryEnd::filterString() const
{
    return filter;
}

gloox::StanzaExtension *HistoryEnd::newInstance(const gloox::Tag *tag) const
{
    return new HistoryEnd(tag);
}

gloox::Tag *HistoryEnd::tag() const
{
    auto *fin = new gloox::Tag("fin");
    fin->setXmlns(XmppHistoryTexts::mamNs);
    auto *set = new gloox::Tag(fin, "set");
    set->setXmlns(XmppHistoryTexts::rsmNs);
    if (m_first > 0)
        new gloox::Tag(set, "first", std::to_string(m_first));
    if (m_last > 0)
        new gloox::Tag(set, "last", std::to_string(m_last));
    new gloox::Tag(set, "count", std::to_string(m_count));
    return fin;
}

gloox::StanzaExtension *HistoryEnd::clone() const
{
    // Built without a tag, the copy starts from the defaults; a new field needs its own line here.
    auto *copy = new HistoryEnd();
    copy->m_first = m_first;
    copy->m_last = m_last;
    copy->m_count = m_count;
    copy->m_lastId = m_lastId;
    copy->m_complete = m_complete;
    return copy;
}

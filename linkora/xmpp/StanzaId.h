// The server's <stanza-id/> on a live message: the id the message has in the
// archive of the address named by "by", so that the copy the archive hands back
// later is known for the same message.
#pragma once

#include <gloox/stanzaextension.h>

#include <string>

namespace gloox
{
class Tag;
}

class StanzaId : public gloox::StanzaExtension
{
public:
    static constexpr int ExtensionType = 53;
    static constexpr char xmlns[] = "urn:xmpp:sid:0";

    explicit StanzaId(const gloox::Tag *tag = nullptr);

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override;
    gloox::StanzaExtension *clone() const override;

    const std::string &id() const
    {
        return m_id;
    }
    // The archive's owner: only the account's own archive names its ids.
    const std::string &by() const
    {
        return m_by;
    }

    static const std::string filter;

private:
    std::string m_id;
    std::string m_by;
};

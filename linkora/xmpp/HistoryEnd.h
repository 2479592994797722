// The archive's <fin/> element that ends the answer to a query.
#pragma once

#include <gloox/stanzaextension.h>

#include <string>

namespace gloox
{
class Tag;
}

class HistoryEnd : public gloox::StanzaExtension
{
public:
    static constexpr int ExtensionType = 52;

    explicit HistoryEnd(const gloox::Tag *tag = nullptr);

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override;
    gloox::StanzaExtension *clone() const override;

    long first() const
    {
        return m_first;
    }
    long last() const
    {
        return m_last;
    }
    long count() const
    {
        return m_count;
    }
    // The archive id of the page's last result, as the server wrote it (the
    // numbers above read archive ids that are not numbers as 0).
    const std::string &lastId() const
    {
        return m_lastId;
    }
    // The server says the answer holds the last page.
    bool complete() const
    {
        return m_complete;
    }

    static const std::string filter;

private:
    long m_first = 0;
    long m_last = 0;
    long m_count = 0;
    std::string m_lastId;
    bool m_complete = false;
};

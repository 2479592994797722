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

    static const std::string filter;

private:
    long m_first = 0;
    long m_last = 0;
    long m_count = 0;
};

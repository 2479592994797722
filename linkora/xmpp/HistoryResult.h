// The archive's <result/> element in a message: one archived message,
// forwarded with its archive time.
#pragma once

#include <gloox/stanzaextension.h>

#include <string>

namespace gloox
{
class Forward;
class Tag;
} // namespace gloox

class HistoryResult : public gloox::StanzaExtension
{
public:
    static constexpr int ExtensionType = 51;

    explicit HistoryResult(const gloox::Tag *tag = nullptr);
    ~HistoryResult() override;

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override;
    gloox::StanzaExtension *clone() const override;

    const std::string &id() const
    {
        return m_id;
    }
    // The query id the archive echoes: it ties the result to our request.
    const std::string &queryId() const
    {
        return m_queryId;
    }
    const gloox::Forward *forward() const
    {
        return m_forward;
    }

    static const std::string filter;

private:
    std::string m_id;
    gloox::Forward *m_forward = nullptr;
    std::string m_queryId;
};

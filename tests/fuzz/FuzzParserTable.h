// The parsers the fuzzer feeds: one line per parser in FuzzParserTable.cpp.
#pragma once

#include <QtCore/QString>

#include <cstdlib>

struct FuzzParser {
    const char *name;
    void (*run)(const QString &xml);
};

// Every parser of the table, ending with an entry whose name is null.
extern const FuzzParser kFuzzParsers[];

// Parses `xml` and writes the result back out; a message that is not valid
// must say why.
template<typename Message>
void parseAndWrite(const QString &xml)
{
    Message message = Message::parseMessage(xml);
    if (!message.valid && message.errorString.isEmpty())
        std::abort();
    const QString body = message.getXmlBody();
    if (body.isNull())
        std::abort();
}

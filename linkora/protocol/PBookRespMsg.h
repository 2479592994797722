// The PBX's shared phonebook, as a public and a private book.
#pragma once

#include "PhoneBook.h"
#include "ZXmlResponseMessage.h"

class PBookRespMsg : public ZXmlResponseMessage
{
public:
    PBookRespMsg() = default;
    explicit PBookRespMsg(const PhoneBookList &list);
    ~PBookRespMsg() override;

    // Writes no Owner: read back, every entry lands in the public book.
    QString getXmlBody() const override;

    // Valid also without entries; then two empty books.
    static PBookRespMsg parseMessage(const QString &xml);

    PhoneBookList phoneBookList;
};

#pragma once

#include <QtWidgets/QTextEdit>

// The text field of the SMS composer: once the text holds the limit of
// UTF-8 bytes, only keys that edit without adding text still go through.
class SmsTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int maxBytes = 160;

    explicit SmsTextEdit(QWidget *parent = nullptr);

    // The byte length the limit counts: the plain text's UTF-8 form.
    int byteLength() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

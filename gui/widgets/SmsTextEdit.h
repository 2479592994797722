#pragma once

#include <QtWidgets/QTextEdit>

// The text field of the SMS composer: once the text holds the limit of
// UTF-8 bytes, only keys that edit without adding text still go through;
// pasted text is cut to the limit.
class SmsTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int maxBytes = 160;

    explicit SmsTextEdit(QWidget *parent = nullptr);

    // The byte length the limit counts: the plain text's UTF-8 form.
    int byteLength() const;

    // The longest start of text, whole characters only, whose UTF-8 form
    // takes at most bytes.
    static QString fitting(const QString &text, int bytes);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Pasted or dropped text goes in as plain text, cut to what the limit leaves.
    void insertFromMimeData(const QMimeData *source) override;
};

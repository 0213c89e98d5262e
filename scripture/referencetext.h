#ifndef REFERENCETEXT_H
#define REFERENCETEXT_H

#include <QString>
#include <QVector>

// What a reader typed or pasted for a reference, as a list of words, numbers and marks. Text
// from the web comes in many forms: compatibility forms (full-width digits and colon, Roman
// numeral characters) are normalised, invisible format characters (zero-width space, byte-order
// mark, soft hyphen) dropped, every dash read as "-", and brackets and quotes read as blanks.
// Blanks only separate tokens, so a run of them costs no more than one, and a long paste is
// read no further than a reference could reach.
class ReferenceText
{
public:
    // Twice the longest reference with a version after it ("The Gospel according to St Matthew
    // 5:3-12 (King James Version)"); the rest of a longer text is not read.
    static constexpr int LongestReference = 128;

    struct Token
    {
        enum Kind
        {
            Word,
            Number,
            Mark,
        };
        Kind kind = Mark;
        QString text;   // as typed, after normalising
        QString folded; // case folded, for matching
        bool spaceBefore = false;
    };

    explicit ReferenceText(const QString &p_Typed);

    const QVector<Token> &tokens() const;
    // The tokens from p_First up to p_End as typed, with one blank where there were any.
    QString typed(int p_First, int p_End) const;

private:
    void split(const QString &p_Text);

    QVector<Token> m_Tokens;
};

#endif // REFERENCETEXT_H

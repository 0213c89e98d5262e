#ifndef SCRIPTUREDOCUMENT_H
#define SCRIPTUREDOCUMENT_H

#include <QByteArray>
#include <QList>
#include <QString>

class BibleElement;
class QObject;

// The two layers of a scripture data file: a qCompress container around a UTF-8 XML document
// of BOOK, CHAPTER and VERSE elements.
namespace ScriptureDocument {

// The document packed at zlib's highest level, in qCompress's layout.
QByteArray pack(const QByteArray &p_Document);

// The document inside a container, or an empty array when the container is short, damaged, or
// inflates to another length than its prefix claims. A prefix that no stream of this size could
// honour, or one beyond any translation's size, is refused before anything is allocated.
QByteArray unpack(const QByteArray &p_Packed);

// The document as text: UTF-8 up to the first NUL byte, as QString's constructor reads it.
QString decode(const QByteArray &p_Document);

// The whole file read, unpacked and decoded; empty when any stage fails.
QString load(const QString &p_Path);

// Appends the books of the document to p_Books, each element a child of p_Owner. Stray
// CHAPTER and VERSE tags are passed over; on malformed XML what was read before stays.
// Returns false when the XML is not well-formed.
bool parse(const QString &p_Text, QObject *p_Owner, QList<BibleElement *> &p_Books);

} // namespace ScriptureDocument

#endif // SCRIPTUREDOCUMENT_H

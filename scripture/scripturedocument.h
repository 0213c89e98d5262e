#ifndef SCRIPTUREDOCUMENT_H
#define SCRIPTUREDOCUMENT_H

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

class BibleElement;
class QObject;

// What the loader could not read, one warning per file. Off unless enabled, for example with
// QT_LOGGING_RULES="lumoria.loader.warning=true": the program itself stays silent.
Q_DECLARE_LOGGING_CATEGORY(lcLoader)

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

// The same for the unpacked document, read as decode() reads it but without a decoded copy of
// the whole text. When the XML is not well-formed and p_Error is given, it receives the line,
// the column and the reason.
bool parseDocument(const QByteArray &p_Document, QObject *p_Owner, QList<BibleElement *> &p_Books,
                   QString *p_Error = nullptr);

// How reading one data file ended.
enum class ReadResult
{
    NoText,    // unreadable, not a container, damaged, or empty up to its first NUL byte
    Malformed, // the XML broke off or is not well-formed; what came before it was kept
    Complete,
};

// Unpacks and parses one data file's bytes into p_Books, as unpack() and parse() would; p_Why
// receives the stage that failed and why, if one did.
ReadResult readPacked(const char *p_Packed, qint64 p_Size, QObject *p_Owner,
                      QList<BibleElement *> &p_Books, QString *p_Why);

// A quicker way to what readPacked() gives for some files, such as the program's own data file
// from its prepared image (ScriptureImage::buildFromResources): it fills p_Books, p_Outcome and
// p_Why and returns true, or returns false having created nothing.
using PreparedReader = bool (*)(const char *p_Packed, qint64 p_Size, QObject *p_Owner,
                                QList<BibleElement *> &p_Books, ReadResult *p_Outcome,
                                QString *p_Why);

// Reads one data file into p_Books as readPacked() would, and says through lcLoader which stage
// failed, if one did. A p_Prepared reader the caller gives is asked first.
ReadResult read(const QString &p_Path, QObject *p_Owner, QList<BibleElement *> &p_Books,
                PreparedReader p_Prepared = nullptr);

} // namespace ScriptureDocument

#endif // SCRIPTUREDOCUMENT_H

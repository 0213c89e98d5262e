#ifndef SCRIPTUREIMAGE_H
#define SCRIPTUREIMAGE_H

#include "scripturedocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

class BibleElement;
class QObject;

// What reading one data file gave, laid flat: the outcome, the loader's warning and the element
// tree in document order, keyed by a digest of the packed bytes. The build makes one for the
// program's own data file, so that start-up copies the tree instead of inflating and parsing
// XML; any other file, or an image that does not fit, is read the ordinary way.
namespace ScriptureImage {

// The image of reading p_Packed; p_Books and p_Warning are what ScriptureDocument::readPacked
// gave for it, with p_Outcome.
QByteArray make(const QByteArray &p_Packed, ScriptureDocument::ReadResult p_Outcome,
                const QString &p_Warning, const QList<BibleElement *> &p_Books);

// Rebuilds the tree from p_Image when it was made from exactly the packed bytes p_Packed:
// appends the books to p_Books (elements owned by p_Owner) and gives the outcome and warning.
// Returns false, creating nothing, when the image is of other bytes or damaged.
bool build(const QByteArray &p_Image, const char *p_Packed, qint64 p_Size, QObject *p_Owner,
           QList<BibleElement *> &p_Books, ScriptureDocument::ReadResult *p_Outcome,
           QString *p_Warning);

// The same with the first of the program's images (the resources under /parsed) that fits
// p_Packed, if any: ScriptureDocument::read's prepared reader for the program's own data file.
// The elements read an image stored as it is in place, so one registered at run time must stay
// registered while they live; a compressed one they copy.
bool buildFromResources(const char *p_Packed, qint64 p_Size, QObject *p_Owner,
                        QList<BibleElement *> &p_Books, ScriptureDocument::ReadResult *p_Outcome,
                        QString *p_Warning);

} // namespace ScriptureImage

#endif // SCRIPTUREIMAGE_H

#ifndef VERSENUMBERS_H
#define VERSENUMBERS_H

#include <QString>

class ReferenceText;

// The numbers after a book's name, as readers write them: "3:16", "3.16", "3,16", "3 16",
// "3v16", a chapter alone, then perhaps the end of a range ("-18", "to 4:2", "ff"), a list
// (", 18", "; 6:23"), a verse part ("16a") and what readers paste after a reference (a full
// stop, a version's name). Only the first verse named is kept; the rest is noted.
struct VerseNumbers
{
    enum Follows
    {
        Nothing,
        Range, // more verses after the first, to an end
        List,  // more references after the first
    };
    enum Problem
    {
        NoProblem,
        Unfinished, // a colon or a dash with nothing after it
        Unreadable, // something that is no part of a reference
    };

    static VerseNumbers read(const ReferenceText &p_Text, int p_First);

    QString chapter; // digits, empty when none was typed
    QString verse;
    Follows follows = Nothing;
    Problem problem = NoProblem;
    int problemToken = -1; // the first token not read, when there is a problem
};

#endif // VERSENUMBERS_H

#ifndef COMPILECOST_H
#define COMPILECOST_H

#include "regexptranslator.h"

// A model of what QRegExp's compile of a pattern builds and what that costs it, fed by the reader
// part by part as it reads them.
class CompileCost
{
public:
    // What QRegExp's compile keeps of a part of the pattern: its entry and exit states, the
    // largest number of transitions out of an exit state, whether it can match the empty text,
    // and how many terms the anchors of that empty match combine.
    struct Shape
    {
        double left = 0;
        double right = 0;
        double degree = 0;
        bool nullable = true;
        double anchors = 0;
    };

    const RegExpTranslator::Cost &cost() const { return m_Cost; }
    void setCost(const RegExpTranslator::Cost &p_Cost) { m_Cost = p_Cost; }

    void addWork(double p_Work, double p_Transitions = 0);
    // Joins every exit of p_A to every entry of p_B.
    Shape concatenated(const Shape &p_A, const Shape &p_B);
    static Shape alternated(const Shape &p_A, const Shape &p_B);

private:
    static double combinedAnchors(double p_A, double p_B, bool p_Concatenated);
    void noteAnchors(double p_Terms);

    RegExpTranslator::Cost m_Cost;
};

#endif // COMPILECOST_H

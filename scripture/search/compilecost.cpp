/*
 * Works out the shape of a joined part from the shapes of its two halves, and keeps the running
 * cost. Only joining in sequence adds to that cost; alternation just merges shapes. Work and
 * transitions are summed, while anchor terms keep their largest value.
 */
#include "compilecost.h"

#include <algorithm>

void CompileCost::addWork(double p_Work, double p_Transitions)
{
    m_Cost.work += p_Work;
    m_Cost.transitions += p_Transitions;
}

double CompileCost::combinedAnchors(double p_A, double p_B, bool p_Concatenated)
{
    // Zero means no anchors: 0 and 3 give 3 in sequence but 0 as alternatives, while 2 and 3 give
    // 6 and 5.
    if (p_A == 0 || p_B == 0)
        return p_Concatenated ? std::max(p_A, p_B) : 0;
    if (!p_Concatenated)
        return p_A + p_B;
    return p_A == 1 && p_B == 1 ? 1 : p_A * p_B;
}

// Joins every exit of p_A to every entry of p_B; each exit's list of transitions is
// merged anew, so a long list costs on every join.
CompileCost::Shape CompileCost::concatenated(const Shape &p_A, const Shape &p_B)
{
    const double pairs = p_A.right * p_B.left;
    // With 2 exits of degree 3 and 4 entries, pairs is 8 and the work 14.
    addWork(p_A.right * p_A.degree + pairs, pairs);
    Shape out;
    out.left = p_A.nullable ? p_A.left + p_B.left : p_A.left;
    out.right = p_B.nullable ? p_A.right + p_B.right : p_B.right;
    // If p_B can be empty, p_A's exits stay exits and have gained p_B.left transitions each.
    out.degree = p_B.nullable ? std::max(p_A.degree + p_B.left, p_B.degree) : p_B.degree;
    out.nullable = p_A.nullable && p_B.nullable;
    out.anchors = out.nullable ? combinedAnchors(p_A.anchors, p_B.anchors, true) : 0;
    // At least 1, so that anchors count even where no states are joined.
    noteAnchors(combinedAnchors(p_A.anchors, p_B.anchors, true) * std::max(1.0, pairs));
    return out;
}

CompileCost::Shape CompileCost::alternated(const Shape &p_A, const Shape &p_B)
{
    Shape out;
    out.left = p_A.left + p_B.left;
    out.right = p_A.right + p_B.right;
    out.degree = std::max(p_A.degree, p_B.degree);
    out.nullable = p_A.nullable || p_B.nullable;
    if (p_A.nullable && p_B.nullable)
        out.anchors = combinedAnchors(p_A.anchors, p_B.anchors, false);
    else
        out.anchors = p_A.nullable ? p_A.anchors : p_B.nullable ? p_B.anchors : 0;
    return out;
}

void CompileCost::noteAnchors(double p_Terms)
{
    m_Cost.anchorTerms = std::max(m_Cost.anchorTerms, p_Terms);
    addWork(p_Terms > 1 ? p_Terms : 0);
}

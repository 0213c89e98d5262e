#ifndef MEDIAN_H
#define MEDIAN_H

#include <algorithm>
#include <vector>

// The one way every benchmark reports its runs: the middle value, or the mean of the two middle
// values of an even count; -1 when there is none.
inline double median(std::vector<double> p_Values)
{
    if (p_Values.empty())
        return -1;
    std::sort(p_Values.begin(), p_Values.end());
    const size_t middle = p_Values.size() / 2;
    return p_Values.size() % 2 ? p_Values[middle] : (p_Values[middle - 1] + p_Values[middle]) / 2;
}

#endif // MEDIAN_H

// MulDiv: a product divided, rounded to the nearest, on 64 bits.
#include <windows.h>
#include <winuser.h>

#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    // A zero divisor, like a result outside int, gives -1.
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    // Half the divisor's magnitude is added before the truncating division, so halves round away
    // from zero: MulDiv(5, 1, 2) is (5+1)/2 = 3, and MulDiv(-5, 1, 2) is -3.
    long long half = (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator) / 2;
    bool negative = (product < 0) != (nDenominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long q = magnitude / (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator);
    long long result = negative ? -q : q;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}

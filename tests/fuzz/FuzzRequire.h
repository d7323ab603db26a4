// The fuzz targets' check of a reader's promise: a broken one ends the run
// as a finding, with the input kept.
#pragma once

#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

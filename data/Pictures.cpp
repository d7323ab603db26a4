// The program's pictures, built into it as Qt resources (the resource data
// comes with this library; the header names them).
#include "Pictures.h"

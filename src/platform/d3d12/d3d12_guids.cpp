// The interface IDs of DirectX-Headers, defined once here (DirectX-Headers' headers only declare them).

#define INITGUID
#include "platform/d3d12/d3d12_headers.h"

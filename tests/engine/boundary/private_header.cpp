// Must not compile against libtal alone: the media floor is private.
#include "MoIpLine.h"

int main()
{
    return 0;
}

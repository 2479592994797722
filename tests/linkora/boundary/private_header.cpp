// Must not compile against liblinkora alone: features/ is private.
#include "Persistence.h"

int main()
{
    return 0;
}

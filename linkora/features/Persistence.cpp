#include "Persistence.h"

Persistence::~Persistence() = default;

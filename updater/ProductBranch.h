#pragma once

namespace MUFW
{

// Update branch asked from the update server.
class ProductBranch
{
public:
    enum ProdBranchType { Development = 0, Production = 1, Beta = 2 };
};

} // namespace MUFW

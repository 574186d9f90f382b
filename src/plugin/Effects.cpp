#include "core/EffectTable.h"
#include "core/InternalPlugin.h"

namespace tessarel
{
namespace
{
template <typename Effect>
std::unique_ptr<InternalPlugin> make()
{
    return std::make_unique<Effect>();
}
} // namespace

std::span<const EffectType> getEffectTable()
{
    // clang-format off
    static const std::vector<EffectType> table {
        // { 5, "Multi Band EQ", true, make<MultiBandEQProcessor> },
    };
    // clang-format on

    return table;
}
} // namespace tessarel

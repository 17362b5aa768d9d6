/*
 * Drops one count and frees the block at zero.
 */
#include "platform/base/Object.h"

namespace vesk::detail {

void ReleaseRefBlock(RefBlock* block) {
    if (--block->count == 0) delete block;
}

} // namespace vesk::detail

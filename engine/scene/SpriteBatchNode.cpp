#include "engine/scene/SpriteBatchNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

SpriteBatchNode::SpriteBatchNode() = default;

RefPtr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file, size_t capacity) {
    auto batch = make<SpriteBatchNode>();
    batch->texture_ = Director::get().textureCache().load(file);
    batch->capacity_ = std::max<size_t>(capacity, 1);
    return batch;
}

void SpriteBatchNode::onChildrenChanged() {
    const size_t count = getChildrenCount();
    if (count > lastCount_) {
        // New children arrive at the back. A sprite of another picture still draws correctly;
        // it only means the batch is not doing its job, which is worth one line.
        auto* sprite = dynamic_cast<Sprite*>(getChildren().back().get());
        if (!sprite || (texture_ && sprite->getTexture() && sprite->getTexture() != texture_.get()))
            log::once(LogLevel::Warn, "SpriteBatchNode '" + (texture_ ? texture_->name() : std::string("?")) +
                                          "': a child that is not a sprite of its picture was added");
    }
    lastCount_ = count;
    // Grow by a third, as a vector would, so a long run of additions stays cheap.
    if (count > capacity_) capacity_ = std::max(count, capacity_ + capacity_ / 3 + 1);
}

}  // namespace eng

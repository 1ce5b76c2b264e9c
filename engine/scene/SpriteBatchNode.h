#pragma once
#include <cstddef>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// A container for sprites that share one picture. The compositor caches per texture, so
// keeping such sprites together is all the batching the engine needs: children draw like any
// other children. The capacity is a hint that grows as sprites are added, never a limit.
//
// A missing picture leaves getTexture() null (the cache logs it); sprites made from it are
// empty but can still be added.
class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    SpriteBatchNode();
    [[nodiscard]] static RefPtr<SpriteBatchNode> create(const std::string& file, size_t capacity = kDefaultCapacity);

    Texture* getTexture() const { return texture_.get(); }
    size_t getCapacity() const { return capacity_; }

protected:
    void onChildrenChanged() override;

private:
    RefPtr<Texture> texture_;
    size_t capacity_ = kDefaultCapacity;
    size_t lastCount_ = 0;
};

}  // namespace eng

// Compiled by ctest, never linked. Each MISUSE case must be refused by the compiler; the file
// with no case chosen must compile cleanly, so a refusal is known to come from the case alone.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

void ownedNodesOnly() {
    eng::RefPtr<eng::Sprite> kept = eng::Sprite::create("a.png");
    eng::Sprite* borrowed = kept.get();
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    parent->addChild(kept);
    parent->addChild(borrowed, 1);
    parent->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::Hide::create()}));
    eng::WeakPtr<eng::Node> link = kept;
    (void)link;
#if MISUSE == 1
    // The new sprite would be freed at the end of this line.
    eng::Sprite* s = eng::Sprite::create("a.png");
    (void)s;
#elif MISUSE == 2
    // A raw pointer handed out without saying so.
    eng::Node* n = kept;
    (void)n;
#elif MISUSE == 3
    // Made and freed at once.
    eng::Sprite::create("a.png");
#elif MISUSE == 4
    // A node is not every sprite.
    eng::RefPtr<eng::Sprite> down = parent;
#elif MISUSE == 5
    // A weak link does not own either.
    eng::Node* fromWeak = link;
    (void)fromWeak;
#endif
}

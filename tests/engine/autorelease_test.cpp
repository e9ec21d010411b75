// Reference counting, the autorelease pool drained after every frame, and the retaining containers.
#include <gtest/gtest.h>

#include "engine/containers.h"
#include "engine_test_support.h"

using namespace zen;

namespace {

// Notes its destruction in a log.
class Tracked : public Object {
  public:
    Tracked(std::vector<int>* log, int id) : log(log), id(id) {}
    // The id is logged at the moment of destruction, so the log's order is the order in which
    // objects died. The log must outlive the object.
    ~Tracked() override { log->push_back(id); }
    static Tracked* create(std::vector<int>* log, int id) {
        auto* object = new Tracked(log, id);
        object->autorelease();
        return object;
    }

  private:
    std::vector<int>* log;
    int id;
};

// Autoreleases another object from its destructor.
class Chained : public Object {
  public:
    explicit Chained(std::vector<int>* log) : log(log) {}
    // Runs in the middle of a drain when the pool held the last reference, so the new object joins
    // the pool while it is being emptied. The id 99 marks it in the log.
    ~Chained() override { Tracked::create(log, 99); }

  private:
    std::vector<int>* log;
};

class AutoreleaseTest : public enginetest::EngineTest {
  protected:
    std::vector<int> freed;
};

}  // namespace

TEST_F(AutoreleaseTest, DrainReleasesInOrderAndSparesRetainedObjects) {
    // Set-up may already have left objects pending, so the count is compared with this base and
    // not with zero.
    size_t before = AutoreleasePool::shared().pendingCount();
    Tracked* a = Tracked::create(&freed, 1);
    Tracked* kept = Tracked::create(&freed, 2);
    Tracked::create(&freed, 3);
    // With two references the drain takes one and leaves one, so id 2 stays out of the log until
    // the release below.
    kept->retain();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    EXPECT_EQ(AutoreleasePool::shared().pendingCount(), before + 3);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(freed, (std::vector<int>{1, 3}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(freed, (std::vector<int>{1, 3, 2}));
}

TEST_F(AutoreleaseTest, TheFrameDrainsThePool) {
    Tracked::create(&freed, 1);
    frames(1);
    EXPECT_EQ(freed, (std::vector<int>{1}));
    EXPECT_EQ(AutoreleasePool::shared().pendingCount(), 0u);
}

TEST_F(AutoreleaseTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    auto* chained = new Chained(&freed);
    chained->autorelease();
    AutoreleasePool::shared().drain();
    // Destroying the chained object has already put id 99 into the pool, where it is the one
    // pending entry. The second drain frees it.
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(AutoreleasePool::shared().pendingCount(), 1u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(freed, (std::vector<int>{99}));
}

TEST_F(AutoreleaseTest, ArraysRetainWhatTheyHold) {
    auto* array = ObjectArray<Tracked>::create();
    // Keeps the array alive through the drain below, so that any early death of its items would be
    // the array's doing.
    array->retain();
    Tracked* a = Tracked::create(&freed, 1);
    Tracked* b = Tracked::create(&freed, 2);
    array->add(a);
    array->add(b);
    // Null is not stored: the count stays 2.
    array->add(nullptr);
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(array->count(), 2u);
    EXPECT_TRUE(array->contains(b));
    EXPECT_EQ(array->at(5), nullptr);
    // After the drain the array holds the last reference, so removal destroys the object at once.
    array->remove(a);
    EXPECT_EQ(freed, (std::vector<int>{1}));
    array->release();
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
}

TEST_F(AutoreleaseTest, DictionariesRetainAndReplaceTheirValues) {
    auto* dict = IntDictionary<Tracked>::create();
    dict->retain();
    dict->set(20, Tracked::create(&freed, 1));
    dict->set(21, Tracked::create(&freed, 2));
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(freed.empty());
    // Replacing a value releases the old one immediately. The new one still has the pool's
    // reference besides the dictionary's.
    dict->set(20, Tracked::create(&freed, 3));
    EXPECT_EQ(freed, (std::vector<int>{1}));
    EXPECT_EQ(dict->keys(), (std::vector<int>{20, 21}));
    // Setting null drops the value held under the key.
    dict->set(21, nullptr);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(dict->get(21), nullptr);
    // Takes the pool's reference to id 3, so releasing the dictionary is what frees it.
    AutoreleasePool::shared().drain();
    dict->release();
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
}

TEST_F(AutoreleaseTest, CreateYieldsNullWhenInitFails) {
    struct Refuses : public Object {
        bool init(int value) { return value > 0; }
    };
    EXPECT_EQ(createAutoreleased<Refuses>(0), nullptr);
    Refuses* made = createAutoreleased<Refuses>(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getReferenceCount(), 1u);
}

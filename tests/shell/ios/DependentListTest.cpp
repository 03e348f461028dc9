#include "shell/ios/DependentList.h"

#include "shell/ios/Deleteable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ios {
namespace {

class Recorder final : public DependentNode {
public:
    Recorder(DependentList* owner, std::string name, std::vector<std::string>& log, bool ready = true, int32_t size = 1)
        : DependentNode(owner), name_(std::move(name)), log_(log), ready_(ready), size_(size) {}
    void notify(int32_t value) override { log_.push_back(name_ + ":" + std::to_string(value)); }
    [[nodiscard]] bool isReady() const override { return ready_; }
    [[nodiscard]] int32_t size(int32_t value) const override { return size_ * value; }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool ready_;
    int32_t size_;
};

TEST(DependentListTest, LinksAtTheHeadAndUnlinksFromAnywhere) {
    std::vector<std::string> log;
    DependentList list;
    Recorder a(&list, "a", log, true, 1);
    Recorder b(&list, "b", log, true, 10);
    auto c = std::make_unique<Recorder>(&list, "c", log, true, 100);
    list.notifyAll(7);
    EXPECT_EQ(log, (std::vector<std::string>{"c:7", "b:7", "a:7"}));
    EXPECT_EQ(list.total(2), 222);
    EXPECT_TRUE(list.allReady());
    list.add(b);  // already a member: nothing changes
    EXPECT_EQ(list.head(), c.get());
    c.reset();    // a destroyed node leaves its list
    EXPECT_EQ(list.head(), &b);
    list.remove(a);
    EXPECT_EQ(list.tail(), &b);
    EXPECT_EQ(a.owner(), nullptr);
    DependentList other;
    other.remove(b);  // not its member: nothing
    EXPECT_EQ(b.owner(), &list);
    Recorder waiting(&list, "w", log, false);
    EXPECT_FALSE(list.allReady());
}

TEST(DependentListTest, DestroyingTheListUnlinksEveryNode) {
    std::vector<std::string> log;
    auto list = std::make_unique<DependentList>();
    Recorder a(list.get(), "a", log);
    Recorder b(nullptr, "b", log);
    std::thread linker([&] { list->add(b); });
    linker.join();
    list.reset();
    EXPECT_EQ(a.owner(), nullptr);
    EXPECT_EQ(b.owner(), nullptr);
}

class Counted final : public runtime::Deleteable {
public:
    Counted(std::vector<int>& deleted, int id) : deleted_(deleted), id_(id) {}
    ~Counted() override { deleted_.push_back(id_); }

private:
    std::vector<int>& deleted_;
    int id_;
};

TEST(DeleteableTest, CleanUpListDeletesInOrderAndIsReplaceable) {
    std::vector<int> deleted;
    runtime::deleteAllDeleteables();
    new Counted(deleted, 1);
    new Counted(deleted, 2);
    ASSERT_NE(runtime::deleteableList(), nullptr);
    EXPECT_EQ(runtime::deleteableList()->size(), 2u);
    runtime::deleteAllDeleteables();
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(runtime::deleteableList(), nullptr);
    runtime::deleteAllDeleteables();  // no list: nothing

    auto* replacement = new runtime::DeleteableList;
    runtime::replaceDeleteableList(replacement);
    new Counted(deleted, 3);
    EXPECT_EQ(runtime::deleteableList(), replacement);
    runtime::replaceDeleteableList(replacement);  // the same list stays
    EXPECT_EQ(replacement->size(), 1u);
    runtime::deleteAllDeleteables();
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ios

#pragma once

#include <vector>

namespace ios::runtime {

// An object the runtime deletes when it is destroyed: constructing one (always with new) puts it on the
// process's exit-time clean-up list, which then owns it.
class Deleteable {
public:
    Deleteable();
    virtual ~Deleteable() = default;
    Deleteable(const Deleteable&) = delete;
    Deleteable& operator=(const Deleteable&) = delete;
};

using DeleteableList = std::vector<Deleteable*>;

// Appends an object to the clean-up list, making the list first when there is none.
void registerDeleteable(Deleteable* object);
// Deletes every entry in list order and frees the list.
void deleteAllDeleteables();
// Installs a list (null for none), freeing the current one unless it is that list.
void replaceDeleteableList(DeleteableList* list);
// The current list, null when there is none.
[[nodiscard]] const DeleteableList* deleteableList();

}  // namespace ios::runtime

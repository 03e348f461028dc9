#include "shell/ios/Deleteable.h"

#include <cstddef>

namespace ios::runtime {

namespace {

DeleteableList* cleanUpList = nullptr;

}  // namespace

Deleteable::Deleteable() { registerDeleteable(this); }

void registerDeleteable(Deleteable* object) {
    if (cleanUpList == nullptr) cleanUpList = new DeleteableList;
    cleanUpList->push_back(object);
}

void deleteAllDeleteables() {
    DeleteableList* list = cleanUpList;
    if (list == nullptr) return;
    // By index: a destructor may register further objects, which are deleted in turn.
    for (std::size_t i = 0; i < list->size(); ++i) {
        Deleteable* object = (*list)[i];
        (*list)[i] = nullptr;
        delete object;
    }
    cleanUpList = nullptr;
    delete list;
}

void replaceDeleteableList(DeleteableList* list) {
    if (cleanUpList != list) delete cleanUpList;
    cleanUpList = list;
}

const DeleteableList* deleteableList() { return cleanUpList; }

}  // namespace ios::runtime

/*
 * Keeps the keys the shell reads in a typed map and the rest of an opened list in a libplist
 * dictionary, and merges the two at each save. Opening fills both halves and settles the path;
 * setters and removal then go through one function that changes the map and saves under a single
 * hold of the mutex. While the path is empty nothing is written, so values can be set before a
 * file is opened or after opening one failed.
 */
#include "platform/host/UserDefaults.h"

#include <cstdint>
#include <memory>
#include <span>
#include <system_error>

#include <plist/plist.h>

#include "platform/os/SafeFileWrite.h"
#include "platform/host/InfoDictionary.h"
#include "platform/host/PermissionManager.h"

namespace host {

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::open(std::filesystem::path file) {
    std::error_code error;
    // An error while looking counts as existing: the read then decides, and a file that could not
    // be examined is not mistaken for a missing one and replaced at the next save.
    const bool exists = std::filesystem::exists(file, error) || error;
    auto parsed = exists ? InfoDictionary::read(file) : InfoDictionary::ParseResult{InfoDictionary{}, {}};
    const InfoDictionary list = parsed.dictionary ? *parsed.dictionary : InfoDictionary{};
    // Called before the lock below because readFrom takes the same mutex, which is not recursive.
    // An unreadable file gives an empty list here, so earlier values are dropped in that case too.
    readFrom(list);
    std::shared_ptr<void> others(list.copyOfList(), [](void* node) { plist_free(node); });
    if (others) {
        // The shell's keys live in values_ alone; left in this copy, they would be written back
        // even where readFrom found no usable value for them.
        for (const char* key : kSwitchKeys) plist_dict_remove_item(others.get(), key);
        for (const PermissionKindName& row : kPermissionKindNames) {
            plist_dict_remove_item(others.get(), permissionAnswerKey(row.kind).c_str());
        }
    }
    std::lock_guard lock(mutex_);
    otherKeys_ = parsed.dictionary ? std::move(others) : nullptr;
    // A file that is there but unreadable is never replaced by a list holding only later changes.
    file_ = parsed.dictionary ? std::move(file) : std::filesystem::path();
    return parsed.dictionary.has_value();
}

void UserDefaults::readFrom(const InfoDictionary& list) {
    std::map<std::string, Value, std::less<>> values;
    for (const char* key : kSwitchKeys) {
        // A key without a flag gets no entry, so boolForKey answers false for it and a save does
        // not write it.
        if (auto on = list.flag(key)) values.emplace(std::string(key), *on);
    }
    for (const PermissionKindName& row : kPermissionKindNames) {
        const std::string key = permissionAnswerKey(row.kind);
        if (auto answer = list.string(key)) values.emplace(key, std::move(*answer));
    }
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    // The type is checked first because std::get throws when the variant holds the other
    // alternative; a key holding text reads as false.
    return found != values_.end() && std::holds_alternative<bool>(found->second) && std::get<bool>(found->second);
}

// Made in place: moving a bool-holding variant into the optional has the compiler warn that the string
// alternative's move (which never runs for it) reads an unmade string.
void UserDefaults::setBool(std::string key, bool value) {
    storeLocked(std::move(key), std::optional<Value>(std::in_place, value));
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second)) return std::nullopt;
    return std::get<std::string>(found->second);
}

void UserDefaults::setString(std::string key, std::string value) {
    storeLocked(std::move(key), std::optional<Value>(std::in_place, std::move(value)));
}

void UserDefaults::remove(std::string_view key) { storeLocked(std::string(key), std::nullopt); }

// Locks the mutex itself, so callers must not hold it. An empty optional means removal.
void UserDefaults::storeLocked(std::string key, std::optional<Value> value) {
    std::lock_guard lock(mutex_);
    if (value) {
        values_.insert_or_assign(std::move(key), std::move(*value));
    } else {
        if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
        // The key may be one the shell does not read; left here, it would return to the file with
        // the save below.
        if (otherKeys_) plist_dict_remove_item(otherKeys_.get(), key.c_str());
    }
    saveLocked();
}

// The whole list is written to a file beside the old one, which it then replaces, so a run that stops
// while writing, or a failed write, leaves the earlier list.
void UserDefaults::saveLocked() const {
    if (file_.empty()) return;
    // Works on a copy, so the values added below do not end up in otherKeys_.
    const std::unique_ptr<void, void (*)(plist_t)> root(otherKeys_ ? plist_copy(otherKeys_.get()) : plist_new_dict(),
                                                        plist_free);
    for (const auto& [key, value] : values_) {
        plist_t item = std::holds_alternative<bool>(value) ? plist_new_bool(std::get<bool>(value) ? 1 : 0)
                                                            : plist_new_string(std::get<std::string>(value).c_str());
        // The dictionary takes ownership of the item, so freeing the root frees it as well. A key
        // also present among the others is overwritten by the value from the map.
        plist_dict_set_item(root.get(), key.c_str(), item);
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (xml == nullptr) return;
    const std::unique_ptr<char, void (*)(char*)> text(xml, plist_to_xml_free);
    (void)platform::replaceFile(file_, std::span(reinterpret_cast<const uint8_t*>(text.get()), length));
}

}  // namespace host

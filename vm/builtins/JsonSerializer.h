#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vm/builtins/JsonOutput.h"
#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/Multiname.h"

namespace vexcore {

class AtomTableHolder;
class Namespace;
class ScriptException;
class ScriptObject;
class String;
class Toplevel;
class Traits;
class VmCore;

// One JSON.stringify: writes a value as JSON text through toJSON methods, an optional replacer
// function or property list, and an indentation unit. Exceptions thrown by script callbacks are
// caught, the output released, and thrown again; a cycle throws TypeError #1129.
class JsonSerializer {
public:
    // At most one of propertyList and replacer is given (null otherwise); gap may be empty.
    JsonSerializer(Toplevel& toplevel, Namespace* builtinNamespace, ScriptObject* propertyList,
                   ScriptObject* replacer, String* gap);

    // The text, or null when the value itself is skipped (undefined, a function).
    [[nodiscard]] String* stringify(Atom value);

private:
    enum class Outcome { kWritten, kSkipped, kCycle, kThrew };

    [[nodiscard]] Outcome serialize(Atom value, Atom key, Atom holder, std::string_view prefix, bool withKey);
    [[nodiscard]] Outcome serializeArray(ScriptObject* object, uint32_t length);
    [[nodiscard]] Outcome serializeObject(ScriptObject* object);
    // Puts an object on the path of objects being written; false, and nothing changed, when it is on
    // it already (a cycle).
    [[nodiscard]] bool enterPath(Atom object);
    // Takes the innermost object off the path.
    void leavePath(Atom object);
    // Runs a script call; an exception is kept for the end and answers false.
    template <typename Call>
    [[nodiscard]] bool guarded(Call&& call);
    // toJSON of value under the builtin namespace, then the public one; undefined when it has none.
    [[nodiscard]] Atom findToJSON(Atom value);
    // The bindings of the two toJSON names in traits, looked up once per type and call.
    struct ToJSONBindings {
        const Traits* traits;
        Binding bindings[2];
    };
    [[nodiscard]] const ToJSONBindings& toJSONBindingsOf(Traits* traits);
    // Whether value has toJSON under name (toJSONNames_[which]) given its type's binding of it; clears
    // onlyPlainLinks when it meets an object on the way that is no plain object.
    [[nodiscard]] bool hasToJSON(Atom value, int which, Binding binding, bool& onlyPlainLinks);
    // Whether a plain object's table holds the toJSON key; prototypes are remembered without one.
    [[nodiscard]] bool plainObjectHasToJSON(const ScriptObject* object, bool isPrototype);
    // Whether entry is among the first count of known, remembered without toJSON while the thread's
    // count of keys added to tables stays withoutToJSONCount_; once it moves, every such list is
    // emptied.
    [[nodiscard]] bool knownWithoutToJSON(const void* const* known, std::size_t count, const void* entry);
    [[nodiscard]] bool isFunction(Atom value) const;
    [[nodiscard]] bool isArrayLike(ScriptObject* object);
    [[nodiscard]] String* keyText(Atom key);
    void writeHead(std::string_view prefix, bool withKey, Atom key);
    void writeQuoted(const String* text);
    // UTF-8 text between quotes, with the characters JSON escapes escaped.
    void writeQuotedBytes(std::string_view bytes);
    void writeNumber(Atom value);
    // The readable, non-transient declared properties of the object's type, in the order to write
    // them; worked out once per type and call (Object's instances have none).
    [[nodiscard]] const std::vector<std::string>& declaredNamesOf(ScriptObject* object);
    // A nested level: the prefixes of its first and later members and the text before its closing
    // bracket; the indentation grows by the gap while it is open.
    struct Level {
        std::string first;
        std::string next;
        std::string close;
    };
    [[nodiscard]] Level openLevel();
    void closeLevel();
    // One member of an object: written with the level's first or next prefix and its quoted name.
    [[nodiscard]] Outcome serializeMember(ScriptObject* object, String* name, Atom value, const Level& level,
                                          bool& wroteAny);
    [[nodiscard]] Outcome serializeListedMembers(ScriptObject* object, const Level& level, bool& wroteAny);
    [[nodiscard]] Outcome serializeAllMembers(ScriptObject* object, const Level& level, bool& wroteAny);
    // The members of a plain object, read from its own table.
    [[nodiscard]] Outcome serializePlainMembers(ScriptObject* object, const Level& level, bool& wroteAny);

    Toplevel& toplevel_;
    VmCore& core_;
    Namespace* builtinNamespace_;
    ScriptObject* propertyList_;
    ScriptObject* replacer_;
    std::string gap_;
    std::string indent_;
    // The objects whose members are being written: the outermost kShallowPath of them in shallowPath_,
    // searched from the innermost (few objects nest deeper), the rest in deepPath_.
    static constexpr std::size_t kShallowPath = 32;
    std::vector<Atom> shallowPath_;
    uint32_t pathDepth_ = 0;
    AtomTableHolder* deepPath_;
    String* toJSONName_;
    // toJSON under the builtin namespace and under the public namespace of the caller's version
    // (the call stack is the caller's again whenever a value is looked at), made once per call.
    Multiname toJSONNames_[2];
    // Whether each of them is a plain public name (one dynamic properties can have).
    bool toJSONNameIsPublic_[2];
    // The dynamic-table key of toJSON, and the type of plain objects, whose tables (and those of the
    // prototypes, plain objects too) are searched for it directly.
    Atom toJSONKey_;
    const Traits* plainObjectTraits_;
    // Prototypes (plain objects) found without a toJSON key while the thread's count of keys added
    // to tables was withoutToJSONCount_: still without one while the count stays the same. Plain
    // values ask their prototypes again and again; a few entries hold the ones a document meets.
    // The types of values that are no objects (strings, numbers, Booleans) found so, with no toJSON
    // binding and only plain prototypes, are remembered the same way: their values ask nothing then.
    static constexpr std::size_t kTypesWithoutToJSON = 4;
    // (Both lists only compare identities.)
    const void* prototypesWithoutToJSON_[kTypesWithoutToJSON] = {};
    std::size_t prototypesWithoutToJSONCount_ = 0;
    const void* primitiveTypesWithoutToJSON_[kTypesWithoutToJSON] = {};
    std::size_t primitiveTypesWithoutToJSONCount_ = 0;
    uint64_t withoutToJSONCount_ = 0;
    // The types met so far (a document holds few) with their toJSON bindings.
    std::vector<ToJSONBindings> toJSONBindings_;
    ScriptException* pendingException_ = nullptr;
    JsonOutput output_;
    // UTF-8 names, keyed by the type (types live as long as the block that defines them).
    std::unordered_map<const Traits*, std::vector<std::string>> declaredNames_;
};

}  // namespace vexcore

/*
 * Turns a parsed block into the model the glue writers work from: native methods with their
 * handler names, receivers and parameters, native classes, class ids and constants. Building runs
 * a fixed series of steps that share tables indexed by class or method id, each step reading what
 * earlier ones stored. The written flags are settled afterwards: the caller searches its sources
 * for the definable names and passes those it found back to be marked. A declaration that cannot
 * be expressed, or two that claim one name, ends the work with a GlueError.
 */
#include "tools/lsgluegen/generator/NativeBlockModel.h"

#include <algorithm>
#include <map>

#include "tools/lsgluegen/generator/BlockNames.h"
#include "tools/lsgluegen/generator/CppText.h"
#include "tools/lsgluegen/generator/GlueError.h"
#include "tools/lsgluegen/generator/HandlerNames.h"

namespace lsgluegen {

using lsc::block::Block;
using lsc::block::Trait;
using lsc::block::TraitKind;

// Script value types map to fixed C++ types; other text counts as a class name and must survive
// identifierOf unchanged. The empty string throws as well, so callers test for a missing instance=
// before they call.
Receiver Receiver::fromInstanceType(const std::string& instanceType) {
  if (instanceType == "bool") return {Form::Boolean, ""};
  if (instanceType == "double") return {Form::Number, ""};
  if (instanceType == "int32_t") return {Form::Int, ""};
  if (instanceType == "uint32_t") return {Form::Uint, ""};
  if (instanceType == "String") return {Form::String, ""};
  if (instanceType == "Namespace") return {Form::Namespace, ""};
  if (instanceType.empty() || identifierOf(instanceType) != instanceType) {
    throw GlueError("native metadata names the instance type \"" + instanceType + "\", which is no C++ class name");
  }
  return object(instanceType);
}

Receiver Receiver::object(std::string className) { return {Form::Object, std::move(className)}; }

std::string Receiver::cppType() const {
  switch (form) {
    case Form::Object: return className + "*";
    case Form::String: return "String*";
    case Form::Namespace: return "Namespace*";
    case Form::Boolean: return "bool";
    case Form::Number: return "double";
    case Form::Int: return "int32_t";
    case Form::Uint: return "uint32_t";
  }
  // The forms handled above return inside the switch; this gives the function a result for a value
  // outside them.
  return "ScriptObject*";
}

namespace {

// Who declares a native method and how, as far as naming and the receiver go.
struct MethodUse {
  std::string handlerName;
  std::string displayName;
  std::string package;
  Receiver receiver;
  // The instance initialiser is the one use that relies on this default; the others pass their
  // receiver name explicitly.
  std::string receiverName = "self";
};

// Fills one model from one block. It keeps references to both, so they must outlive it, and the
// steps append to their lists, so a builder serves for a single build.
class ModelBuilder {
 public:
  ModelBuilder(const Block& block, NativeBlockModel& model) : block_(block), names_(block), model_(model) {}

  // The order matters. Owners and class names are indexed by the native class and method steps,
  // instance types must be known before receivers are chosen, uses before native methods take
  // their names, and class ids before constants copy their identifiers. The uniqueness check needs
  // the finished lists.
  void build() {
    model_.methodCount = static_cast<std::uint32_t>(block_.methods.size());
    model_.classCount = static_cast<std::uint32_t>(block_.classes.size());
    model_.versionedUris = names_.versionedUris();
    collectClassOwners();
    collectNativeClasses();
    collectMethodUses();
    collectNativeMethods();
    collectClassIds();
    collectConstants();
    checkUniqueNames();
  }

 private:
  // Position i of both lists belongs to class i. Later steps use the same index for block_.classes
  // and block_.instances, so the two tables must run in parallel.
  void collectClassOwners() {
    for (const lsc::block::InstanceInfo& instance : block_.instances) {
      const DeclaredName name = names_.declaredName(instance.name);
      owners_.push_back(classOwner(name));
      classNames_.push_back(name);
    }
  }

  // Native metadata sits on the class traits of the scripts that define the classes.
  void collectNativeClasses() {
    // Keyed by class index, so the model lists native classes in ascending id whatever order the
    // scripts name them in.
    std::map<std::uint32_t, NativeClass> classes;
    for (const lsc::block::ScriptInfo& script : block_.scripts) {
      for (const Trait& trait : script.traits) {
        if (trait.kind != TraitKind::Class || trait.classIndex >= owners_.size()) continue;
        const lsc::block::MetadataEntry* native = names_.findMetadata(trait, "native");
        // When several traits refer to one class, the first that carries native metadata is used.
        if (native == nullptr || classes.contains(trait.classIndex)) continue;
        NativeClass entry;
        entry.classId = trait.classIndex;
        entry.displayName = displayClassName(trait.classIndex);
        entry.package = classNames_[trait.classIndex].uri;
        // A missing key and an empty value are treated alike from here on; only cls= is mandatory.
        entry.classType = names_.metadataValue(*native, "cls").value_or("");
        entry.instanceType = names_.metadataValue(*native, "instance").value_or("");
        entry.construct = names_.metadataValue(*native, "construct").value_or("");
        entry.createName = createClassName(owners_[trait.classIndex]);
        if (entry.classType.empty() || identifierOf(entry.classType) != entry.classType) {
          throw GlueError("class " + entry.displayName + ": native metadata needs cls= naming a C++ class");
        }
        // Called only for its exception: a bad instance= is reported while the metadata is read,
        // and instanceReceiver can later convert the same text without failing.
        if (!entry.instanceType.empty()) (void)Receiver::fromInstanceType(entry.instanceType);
        // createForm reads the instance type from the entry, so this has to follow the assignments
        // above.
        entry.create = createForm(entry, names_.metadataValue(*native, "create").value_or(""));
        classes.emplace(entry.classId, std::move(entry));
      }
    }
    for (auto& [id, entry] : classes) {
      // Copied before the entry is moved into the model on the next line; the other order would
      // read a moved-from string.
      instanceTypes_[id] = entry.instanceType;
      model_.classes.push_back(std::move(entry));
    }
  }

  // Without create= the form is Default, the only one that markWritten lets stand beside a
  // creation procedure found in the sources.
  static CreateForm createForm(const NativeClass& entry, const std::string& value) {
    if (value.empty()) return CreateForm::Default;
    if (value == "class") return CreateForm::Class;
    if (value != "instance") {
      throw GlueError("class " + entry.displayName + ": native metadata create=\"" + value +
                      "\" is neither \"instance\" nor \"class\"");
    }
    // The empty test must come first, because fromInstanceType throws on empty text with a message
    // that does not name the class. With instance="double" the form is Number, not Object, and the
    // declaration is refused.
    if (entry.instanceType.empty() || Receiver::fromInstanceType(entry.instanceType).form != Receiver::Form::Object ||
        entry.instanceType == "ScriptObject") {
      throw GlueError("class " + entry.displayName + ": create=\"instance\" needs instance= naming a native object class");
    }
    return CreateForm::Instance;
  }

  // Class Proxy in package lumio.utils reads "lumio.utils::Proxy"; without a URI it is just
  // "Proxy". Used for messages and display names, not for C++ identifiers.
  std::string displayClassName(std::uint32_t classIndex) const {
    const DeclaredName& name = classNames_[classIndex];
    return name.uri.empty() ? name.localName : name.uri + "::" + name.localName;
  }

  // A class without native metadata, or whose metadata has no instance=, has its instance methods
  // take a plain ScriptObject.
  Receiver instanceReceiver(std::uint32_t classIndex) const {
    const auto found = instanceTypes_.find(classIndex);
    if (found == instanceTypes_.end() || found->second.empty()) return Receiver::object("ScriptObject");
    return Receiver::fromInstanceType(found->second);
  }

  // The first trait naming a method decides its handler; initialisers are named after their class.
  void collectMethodUses() {
    for (std::size_t s = 0; s < block_.scripts.size(); ++s) {
      for (const Trait& trait : block_.scripts[s].traits) {
        if (!trait.isMethodLike()) continue;
        const DeclaredName name = names_.declaredName(trait.name);
        addTraitUse(trait, packageOwner(name), MethodPlace::Package, Receiver::object("ScriptObject"), "", name.uri,
                    "global");
      }
    }
    for (std::uint32_t c = 0; c < block_.classes.size(); ++c) {
      const std::string display = displayClassName(c);
      const std::string& package = classNames_[c].uri;
      for (const Trait& trait : block_.classes[c].traits) {
        if (trait.isMethodLike()) {
          // The '$' marks the static side in display names: a static method make of class Proxy
          // shows as "Proxy$/make", an instance one as "Proxy/make".
          addTraitUse(trait, owners_[c], MethodPlace::Static, Receiver::object("ClassClosure"), display + "$", package,
                      "cls");
        }
      }
      for (const Trait& trait : block_.instances[c].traits) {
        if (trait.isMethodLike()) {
          addTraitUse(trait, owners_[c], MethodPlace::Instance, instanceReceiver(c), display, package, "self");
        }
      }
      // For class Vector$object the handler is Vector_object_init, shown as "Vector$object/init".
      addUse(block_.instances[c].initializer, {owners_[c] + "_init", display + "/init", package, instanceReceiver(c)});
      addUse(block_.classes[c].initializer,
             {owners_[c] + "_static_init", display + "$/init", package, Receiver::object("ClassClosure"), "cls"});
    }
    // Scripts have no name of their own, so their position supplies one: the first gives
    // Global_script0_init.
    for (std::size_t s = 0; s < block_.scripts.size(); ++s) {
      addUse(block_.scripts[s].initializer,
             {"Global_script" + std::to_string(s) + "_init", "script" + std::to_string(s) + "/init", "",
              Receiver::object("ScriptObject"), "global"});
    }
  }

  void addTraitUse(const Trait& trait, const std::string& owner, MethodPlace place, Receiver receiver,
                   const std::string& displayOwner, const std::string& package, const char* receiverName) {
    const DeclaredName name = names_.declaredName(trait.name);
    // Method-like traits that are neither getter nor setter count as plain methods. The kind
    // enters the handler name, so a getter and a setter of one property get separate handlers.
    const AccessorKind kind = trait.kind == TraitKind::Getter   ? AccessorKind::Getter
                              : trait.kind == TraitKind::Setter ? AccessorKind::Setter
                                                                : AccessorKind::Method;
    std::string display = displayOwner.empty() ? std::string() : displayOwner + "/";
    if (kind == AccessorKind::Getter) display += "get ";
    if (kind == AccessorKind::Setter) display += "set ";
    display += name.localName;
    addUse(trait.method, {handlerName(owner, place, kind, name), display, package, std::move(receiver), receiverName});
  }

  // emplace leaves an existing entry untouched, which is how the first use wins. Ids outside the
  // method table are dropped, so every key in uses_ is a valid method index.
  void addUse(std::uint32_t methodId, MethodUse use) {
    if (methodId < block_.methods.size()) uses_.emplace(methodId, std::move(use));
  }

  void collectNativeMethods() {
    for (std::uint32_t id = 0; id < block_.methods.size(); ++id) {
      const lsc::block::MethodSignature& signature = block_.methods[id];
      // Skipped methods leave gaps: a method's position in the model's list is not its id, which
      // is why the id is stored with it.
      if ((signature.flags & lsc::block::method_flags::kNative) == 0) continue;
      NativeMethod method;
      method.methodId = id;
      if (const auto use = uses_.find(id); use != uses_.end()) {
        method.handlerName = use->second.handlerName;
        method.displayName = use->second.displayName;
        method.package = use->second.package;
        method.receiver = use->second.receiver;
        method.receiverName = use->second.receiverName;
      } else {
        // A native method that no trait or initialiser refers to keeps an empty handler name. It
        // stays in the list but cannot be claimed, searched for or marked as written.
        method.displayName = "method " + std::to_string(id);
      }
      // The optional values are the defaults of the last parameters.
      const std::size_t count = signature.parameterTypes.size();
      // With three parameters and two optional values, the second parameter gets value 0 and the
      // third value 1. The clamp keeps count - optional from wrapping below zero when a signature
      // lists more values than parameters.
      const std::size_t optional = std::min(signature.optionalValues.size(), count);
      for (std::size_t p = 0; p < count; ++p) {
        Parameter parameter;
        parameter.name = parameterName(signature, p);
        parameter.type = names_.nativeType(signature.parameterTypes[p]);
        // C++ has no void parameter, so such a type is passed as an Atom; the return type below
        // may stay Void.
        if (parameter.type == NativeType::Void) parameter.type = NativeType::Atom;
        if (p >= count - optional) parameter.defaultValue = signature.optionalValues[p - (count - optional)];
        method.parameters.push_back(parameter);
      }
      method.hasRest = (signature.flags & lsc::block::method_flags::kNeedRest) != 0;
      method.returnType = names_.nativeType(signature.returnType);
      model_.methods.push_back(std::move(method));
    }
  }

  // The declared name when the block has names, else a1, a2...; never one of the fixed names.
  std::string parameterName(const lsc::block::MethodSignature& signature, std::size_t p) const {
    std::string name = p < signature.parameterNames.size() ? names_.string(signature.parameterNames[p]) : std::string();
    // The number is one-based: an unnamed first parameter becomes a1.
    name = name.empty() ? "a" + std::to_string(p + 1) : identifierOf(name);
    static const std::set<std::string> kTaken = {
        "env",    "self",     "rest",   "restCount", "argc",     "argv",      "Atom",     "String",    "Namespace",
        "int32_t", "uint32_t", "auto",  "bool",      "break",    "case",      "catch",    "char",      "class",
        "const",  "continue", "default", "delete",   "do",       "double",    "else",     "enum",      "explicit",
        "export", "extern",   "false",  "float",     "for",      "friend",    "goto",     "if",        "inline",
        "int",    "long",     "namespace", "new",    "operator", "private",   "protected", "public",   "register",
        "return", "short",    "signed", "sizeof",    "static",   "struct",    "switch",   "template",  "this",
        "throw",  "true",     "try",    "typedef",   "typename", "union",     "unsigned", "using",     "virtual",
        "void",   "volatile", "while",  "and",       "or",       "not",       "xor"};
    // A parameter named class becomes class_. The names cls and global are tested too because
    // receivers are declared under them, and a parameter of that name would clash in the same
    // signature.
    if (kTaken.contains(name) || name == "cls" || name == "global") name += "_";
    return name;
  }

  // Object, VectorObject: the local name as one identifier; a local name used by two classes is
  // qualified with its namespace's URI (LumioUtilsProxy).
  void collectClassIds() {
    std::map<std::string, int> uses;
    for (const DeclaredName& name : classNames_) ++uses[name.localName];
    for (std::uint32_t c = 0; c < classNames_.size(); ++c) {
      const DeclaredName& name = classNames_[c];
      // A class without a URI has nothing to be qualified with and keeps its short name even when
      // shared: a top-level Proxy stays Proxy beside LumioUtilsProxy.
      const bool shared = uses[name.localName] > 1 && !name.uri.empty();
      const std::string identifier = pascalIdentifierOf(shared ? name.uri + "." + name.localName : name.localName);
      model_.classIds.push_back({c, identifier, name.uri, name.localName, displayClassName(c)});
    }
    // Qualifying does not rule out a clash, since distinct script names can convert to one
    // identifier. The class id stored here doubles as the index into model_.classIds, because
    // class c was appended at position c.
    std::map<std::string, std::uint32_t> seen;
    for (const ClassIdName& id : model_.classIds) {
      if (const auto [at, added] = seen.emplace(id.identifier, id.classId); !added) {
        throw GlueError("classes " + model_.classIds[at->second].displayName + " and " + id.displayName +
                        " get the same class id name " + id.identifier);
      }
    }
  }

  // The public static constants of each class with a value in the block (constants set by the class
  // initialiser have none, and are left out, as are null and namespace values).
  void collectConstants() {
    using lsc::block::ConstantKind;
    for (std::uint32_t c = 0; c < block_.classes.size() && c < model_.classIds.size(); ++c) {
      ClassConstants entry{c, model_.classIds[c].identifier, model_.classIds[c].displayName, {}};
      // Entered only once a value has been read, so a constant skipped for its kind or pool index
      // does not reserve an identifier that a later one could use.
      std::set<std::string> identifiers;
      for (const Trait& trait : block_.classes[c].traits) {
        if (trait.kind != TraitKind::Const) continue;
        const DeclaredName name = names_.declaredName(trait.name);
        if (!name.isPublicKind() || name.localName.empty()) continue;
        ClassConstant constant;
        constant.name = name.localName;
        constant.identifier = constantIdentifier(name.localName);
        constant.kind = trait.value.kind;
        const auto& pools = block_.pools;
        const std::uint32_t index = trait.value.index;
        // A `continue` in these cases goes on to the next trait and drops the constant, while
        // `break` keeps it. Every pool index is checked before use.
        switch (trait.value.kind) {
          case ConstantKind::Utf8:
            if (index >= pools.strings.size()) continue;
            constant.text = pools.strings[index];
            break;
          case ConstantKind::Int:
            if (index >= pools.ints.size()) continue;
            constant.number = pools.ints[index];
            break;
          case ConstantKind::Uint:
            if (index >= pools.uints.size()) continue;
            constant.number = pools.uints[index];
            break;
          case ConstantKind::Double:
            if (index >= pools.doubles.size()) continue;
            constant.number = pools.doubles[index];
            break;
          // The kind alone tells true from false, so neither text nor number is set.
          case ConstantKind::True:
          case ConstantKind::False: break;
          default: continue;
        }
        // Two names that become one identifier (in different namespaces): the first is kept.
        if (!identifiers.insert(constant.identifier).second) continue;
        entry.constants.push_back(std::move(constant));
      }
      // Classes left without constants get no entry, so positions in model_.constants do not match
      // class ids.
      if (!entry.constants.empty()) model_.constants.push_back(std::move(entry));
    }
  }

  // The script name as a C++ name; names C++ reserves, or that the C library or the compiler
  // define as macros, get a trailing '_'.
  static std::string constantIdentifier(const std::string& name) {
    static const std::set<std::string> kTaken = {
        "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
        "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern",
        "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "namespace", "new", "not",
        "nullptr", "operator", "or", "private", "protected", "public", "register", "return", "short", "signed",
        "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor",
        // Macros of the C library and of the compiler in its GNU modes.
        "EOF", "NULL", "BUFSIZ", "EDOM", "ERANGE", "errno", "stdin", "stdout", "stderr", "assert", "major",
        "minor", "linux", "unix", "i386", "TRUE", "FALSE", "DOMAIN", "SING", "OVERFLOW", "UNDERFLOW", "TLOSS",
        "PLOSS", "INFINITY", "NAN", "FILENAME_MAX", "CLOCKS_PER_SEC", "BIG_ENDIAN", "LITTLE_ENDIAN", "PDP_ENDIAN",
        "BYTE_ORDER", "FLOAT_WORD_ORDER", "CHAR_BIT", "RAND_MAX", "EXIT_SUCCESS", "EXIT_FAILURE", "SEEK_SET",
        "SEEK_CUR", "SEEK_END", "PATH_MAX", "NAME_MAX", "TIME_UTC", "FP_NAN", "FP_INFINITE", "FP_ZERO", "FP_NORMAL",
        "FP_SUBNORMAL", "MB_LEN_MAX", "LC_ALL", "LC_COLLATE", "LC_CTYPE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",
        // The name of the generated table of a class's strings.
        "kStrings"};
    // The list is compared with the converted name, letter case included: OVERFLOW becomes
    // OVERFLOW_, while overflow stays as it is.
    std::string identifier = identifierOf(name);
    if (kTaken.contains(identifier) || identifier.rfind("__", 0) == 0) identifier += "_";
    return identifier;
  }

  // Methods and creation procedures share one set of names, so an instance method createClass of
  // native class Proxy clashes with Proxy_createClass. Owners come from local names only, so
  // native classes called Proxy in two packages clash here as well, although their class ids
  // differ.
  void checkUniqueNames() {
    std::map<std::string, std::string> seen;
    const auto claim = [&](const std::string& name, const std::string& display) {
      // Several native methods may lack a handler name; they must not count as duplicates of one
      // another.
      if (name.empty()) return;
      if (const auto [at, added] = seen.emplace(name, display); !added) {
        throw GlueError(at->second + " and " + display + " get the same handler name " + name);
      }
    };
    for (const NativeMethod& method : model_.methods) claim(method.handlerName, method.displayName);
    for (const NativeClass& entry : model_.classes) claim(entry.createName, entry.displayName + " (class creation)");
  }

  const Block& block_;
  BlockNames names_;
  NativeBlockModel& model_;
  std::vector<std::string> owners_;
  std::vector<DeclaredName> classNames_;
  // Holds only classes with native metadata; the text may still be empty when instance= is absent.
  std::map<std::uint32_t, std::string> instanceTypes_;
  // Keyed by method id and filled for methods of every kind; the native flag is looked at only in
  // collectNativeMethods.
  std::map<std::uint32_t, MethodUse> uses_;
};

}  // namespace

// The name must already be an identifier and is refused rather than converted. If a later step
// throws, the partly filled local model never reaches the caller.
NativeBlockModel NativeBlockModel::build(const Block& block, const std::string& blockName) {
  if (blockName.empty() || identifierOf(blockName) != blockName) {
    throw GlueError("the block name \"" + blockName + "\" is no C++ identifier");
  }
  NativeBlockModel model;
  model.blockName = blockName;
  ModelBuilder(block, model).build();
  return model;
}

std::set<std::string> NativeBlockModel::definableNames() const {
  std::set<std::string> names;
  for (const NativeMethod& method : methods) {
    if (!method.handlerName.empty()) names.insert(method.handlerName);
  }
  // Classes with create= are included too: only if their creation procedure is searched for can
  // markWritten notice one that was also written by hand.
  for (const NativeClass& entry : classes) names.insert(entry.createName);
  return names;
}

// Each call overwrites the flags instead of adding to them, so the names found in all sources must
// arrive in one set.
void NativeBlockModel::markWritten(const std::set<std::string>& definedNames) {
  for (NativeMethod& method : methods) method.written = !method.handlerName.empty() && definedNames.contains(method.handlerName);
  for (NativeClass& entry : classes) {
    entry.createWritten = definedNames.contains(entry.createName);
    // Generating the procedure as well would define the same function twice.
    if (entry.createWritten && entry.create != CreateForm::Default) {
      throw GlueError("class " + entry.displayName + ": " + entry.createName +
                      " is written by hand although its native metadata has create= (remove one of them)");
    }
  }
}

// Value, String and Namespace receivers have no class name and are left out. Methods count whether
// written or not, so the result does not depend on markWritten.
std::set<std::string> NativeBlockModel::receiverClassNames() const {
  std::set<std::string> names;
  for (const NativeMethod& method : methods) {
    if (method.receiver.form == Receiver::Form::Object) names.insert(method.receiver.className);
  }
  return names;
}

}  // namespace lsgluegen

#pragma once

// What a block asks of native code, read from its declarations: every method flagged native with
// the handler that implements it (name, receiver, parameter and result forms, defaults of its
// optional parameters), every class with `[native(...)]` metadata with its creation procedure, the
// class ids, and the URIs whose public names are versioned. The writers turn this into C++.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsgluegen/generator/NativeType.h"

namespace lsgluegen {

// How a handler receives argv[0].
struct Receiver {
  enum class Form { Object, String, Namespace, Boolean, Number, Int, Uint };
  Form form = Form::Object;
  std::string className = "ScriptObject";  // Form::Object: the C++ class it points to

  // From an `instance=` value: "bool", "double", "int32_t", "uint32_t", "String", "Namespace" or a
  // class name. Anything that is not a C++ identifier is refused (GlueError).
  [[nodiscard]] static Receiver fromInstanceType(const std::string& instanceType);
  [[nodiscard]] static Receiver object(std::string className);
  [[nodiscard]] std::string cppType() const;
};

struct Parameter {
  std::string name;  // a C++ identifier for prototypes
  NativeType type = NativeType::Atom;
  std::optional<lsc::block::ConstantValue> defaultValue;  // for optional parameters
};

struct NativeMethod {
  std::uint32_t methodId = 0;
  // Empty for a native method no trait names: it gets the not-implemented entry only.
  std::string handlerName;
  std::string displayName;  // "String/indexOf", for comments
  std::string package;      // the package of its class or package function, "" for the top level
  Receiver receiver;
  std::string receiverName = "self";  // "self", "cls" for static methods, "global" for package functions
  std::vector<Parameter> parameters;
  bool hasRest = false;
  NativeType returnType = NativeType::Atom;
  bool written = false;
};

// How the generator makes a native class's class object when no source defines <Owner>_createClass,
// from the `create=` key of the class's `[native(...)]` metadata:
//   (absent)            a plain class object that inherits its instances' creation from the base
//                       class, or one script code cannot construct (construct="none"/"native");
//   create="instance"   a plain class object whose instances are made by the static
//                       `<instance>::createInstance(ClassClosure*)`, with an empty Object as
//                       prototype;
//   create="class"      the class object of the C++ class `cls=`, built by its constructor
//                       `<cls>(DispatchTable*)`, which makes the prototype itself.
// A class whose creation is given by create= must not have a hand-written one too.
enum class CreateForm { Default, Instance, Class };

struct NativeClass {
  std::uint32_t classId = 0;
  std::string displayName;
  std::string package;       // the class's package, "" for the top level
  std::string classType;     // cls=
  std::string instanceType;  // instance=, may be empty
  std::string construct;     // construct=, may be empty
  CreateForm create = CreateForm::Default;  // create=
  std::string createName;    // <Owner>_createClass
  bool createWritten = false;

  // construct="none" or "native": no construction from script.
  [[nodiscard]] bool notInstantiable() const { return construct == "none" || construct == "native"; }
  [[nodiscard]] bool restrictedInheritance() const {
    return construct == "restricted" || construct == "restricted-abstract";
  }
  [[nodiscard]] bool abstractBase() const { return construct == "abstract" || construct == "restricted-abstract"; }
  // The C++ class whose header a generated creation procedure needs (empty for the defaults).
  [[nodiscard]] std::string creationClass() const {
    return create == CreateForm::Instance ? instanceType : create == CreateForm::Class ? classType : std::string();
  }
};

// A class of the block as the class id header names it.
struct ClassIdName {
  std::uint32_t classId = 0;
  std::string identifier;   // Object, VectorObject, ...: the local name in one identifier rule
  std::string uri;          // its namespace's URI, "" for the public namespace
  std::string localName;    // Vector$object
  std::string displayName;  // lumio.utils::ByteArray
};

// A constant a class declares: a public static const trait whose value the block holds (a string,
// a number or a Boolean), for the constants header.
struct ClassConstant {
  std::string name;        // the script name, STAGE_ALIGN
  std::string identifier;  // the C++ name: the script name, with '_' added where C++ reserves it
  lsc::block::ConstantKind kind = lsc::block::ConstantKind::None;  // Utf8, Int, Uint, Double, True, False
  std::string text;        // Utf8: the string's bytes
  double number = 0;       // Int, Uint, Double: the value
};

// The constants of one class, in the order the class declares them.
struct ClassConstants {
  std::uint32_t classId = 0;
  std::string identifier;  // the class id name (ClassIdName::identifier)
  std::string displayName;
  std::vector<ClassConstant> constants;
};

struct NativeBlockModel {
  std::string blockName;
  std::uint32_t methodCount = 0;
  std::uint32_t classCount = 0;
  std::vector<NativeMethod> methods;  // by method id
  std::vector<NativeClass> classes;   // by class id
  std::vector<ClassIdName> classIds;
  std::vector<ClassConstants> constants;  // by class id; classes without constants are left out
  std::vector<std::string> versionedUris;

  // Throws GlueError for declarations that cannot be glued (two handlers of one name, bad metadata).
  [[nodiscard]] static NativeBlockModel build(const lsc::block::Block& block, const std::string& blockName);

  // Every function name a handler file may define: handlers and class-creation procedures.
  [[nodiscard]] std::set<std::string> definableNames() const;
  // Marks the handlers and creation procedures whose definitions were found; throws GlueError for
  // a creation procedure that is both written and given by create=.
  void markWritten(const std::set<std::string>& definedNames);
  // The classes named by Form::Object receivers and native classes, for forward declarations.
  [[nodiscard]] std::set<std::string> receiverClassNames() const;
};

}  // namespace lsgluegen

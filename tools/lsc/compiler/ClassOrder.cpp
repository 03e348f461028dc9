/*
 * Turns manifest text into dotted class names and uses them to arrange class symbols.
 * parseManifest and dottedName bring both sides to one spelling, so that orderClasses can match
 * them through a map. Listed classes are placed first, where they stand, and their order is only
 * checked; the others follow by a depth-first walk. Both steps share one set of placed classes, so
 * a class enters the result once.
 */
#include "tools/lsc/compiler/ClassOrder.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace lsc::compiler {

namespace {

std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  // A line of blanks gives an empty string. The carriage return counts as a blank because getline
  // leaves it on lines that end in CRLF.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "a.b::C" and "a.b.C" both name class C of package a.b.
std::string dottedName(const QualifiedName& name) {
  return name.ns.uri.empty() ? name.name : name.ns.uri + "." + name.name;
}

}  // namespace

std::vector<std::string> parseManifest(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    if (const std::size_t colons = line.find("::"); colons != std::string::npos) line.replace(colons, 2, ".");
    names.push_back(line);
  }
  return names;
}

std::vector<ClassSymbol*> orderClasses(const std::vector<ClassSymbol*>& classes,
                                       const std::vector<std::string>& manifest, Diagnostics& diagnostics,
                                       SourceLocation where) {
  std::map<std::string, ClassSymbol*> byName;
  // When two classes share a dotted name, emplace keeps the first.
  for (ClassSymbol* symbol : classes) byName.emplace(dottedName(symbol->name), symbol);
  std::set<const ClassSymbol*> defined(classes.begin(), classes.end());
  std::vector<ClassSymbol*> order;
  std::set<const ClassSymbol*> placed;

  // Manifest classes keep their positions; their bases must be listed before them.
  for (const std::string& name : manifest) {
    const auto found = byName.find(name);
    if (found == byName.end()) {
      diagnostics.report(where, MessageId::ManifestClassUnknown, {name});
      continue;
    }
    ClassSymbol* symbol = found->second;
    if (!placed.insert(symbol).second) {
      diagnostics.report(where, MessageId::ManifestClassTwice, {name});
      continue;
    }
    std::vector<const ClassSymbol*> needed(symbol->interfaces.begin(), symbol->interfaces.end());
    if (symbol->base != nullptr) needed.push_back(symbol->base);
    for (const ClassSymbol* required : needed) {
      // Required classes that the sources don't define, such as those of a dependency, can't be
      // out of order here. After an error the class is still placed, so later entries are not
      // blamed for its absence.
      if (defined.contains(required) && !placed.contains(required)) {
        diagnostics.report(where, MessageId::ManifestClassOrder, {name, dottedName(required->name)});
      }
    }
    order.push_back(symbol);
  }
  // The rest depth first, dependencies before dependants, otherwise in source order.
  std::function<void(ClassSymbol*)> place = [&](ClassSymbol* symbol) {
    if (placed.contains(symbol) || !defined.contains(symbol)) return;
    // Marking the class before visiting its base ends the recursion even when classes inherit in a
    // circle.
    placed.insert(symbol);
    if (symbol->base != nullptr) place(symbol->base);
    for (ClassSymbol* implemented : symbol->interfaces) place(implemented);
    order.push_back(symbol);
  };
  for (ClassSymbol* symbol : classes) place(symbol);
  return order;
}

}  // namespace lsc::compiler

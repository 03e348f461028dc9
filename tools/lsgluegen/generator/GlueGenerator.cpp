#include "tools/lsgluegen/generator/GlueGenerator.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/lsc/block/BlockReader.h"
#include "tools/lsgluegen/generator/ClassIdsWriter.h"
#include "tools/lsgluegen/generator/GlueError.h"
#include "tools/lsgluegen/generator/GlueHeaderWriter.h"
#include "tools/lsgluegen/generator/GlueSourceWriter.h"
#include "tools/lsgluegen/generator/HandlerScanner.h"

namespace lsgluegen {

namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GlueError("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the code defines (not only declares) class `name`: `class name` or `struct name`
// followed by `final`, a base list or the body.
bool definesClass(const std::string& code, const std::string& name) {
  for (const char* keyword : {"class ", "struct "}) {
    const std::string lead = std::string(keyword) + name;
    for (std::size_t at = code.find(lead); at != std::string::npos; at = code.find(lead, at + 1)) {
      std::size_t next = at + lead.size();
      if (next < code.size() && (std::isalnum(static_cast<unsigned char>(code[next])) != 0 || code[next] == '_')) continue;
      while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next])) != 0) ++next;
      if (code.compare(next, 5, "final") == 0 || (next < code.size() && (code[next] == ':' || code[next] == '{'))) {
        return true;
      }
    }
  }
  return false;
}

// The "<package> <name> <file>" lines of every written handler and creation procedure.
std::string writePlaces(const NativeBlockModel& model, const std::map<std::string, std::filesystem::path>& definedIn,
                        const std::filesystem::path& includeRoot) {
  std::set<std::string> lines;
  const auto place = [&](const std::string& package, const std::string& name) {
    const auto found = definedIn.find(name);
    if (found == definedIn.end()) return;
    const std::filesystem::path file =
        includeRoot.empty() ? found->second : std::filesystem::relative(found->second, includeRoot);
    lines.insert((package.empty() ? "-" : package) + " " + name + " " + file.generic_string());
  };
  for (const NativeMethod& method : model.methods) place(method.package, method.handlerName);
  for (const NativeClass& entry : model.classes) place(entry.package, entry.createName);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::filesystem::path findClassHeader(const std::string& className, const std::vector<std::filesystem::path>& headers) {
  std::filesystem::path found;
  for (const std::filesystem::path& header : headers) {
    if (header.stem() != className || header.extension() != ".h") continue;
    if (!definesClass(stripCommentsAndLiterals(readText(header)), className)) continue;
    if (!found.empty()) return {};
    found = header;
  }
  return found;
}

GeneratedGlue generateGlue(const GlueRequest& request) {
  lsc::block::BlockResult<lsc::block::Block> read = lsc::block::BlockReader::read(request.blockBytes);
  if (!read.ok()) throw GlueError("the block " + request.blockName + " does not read: " + read.error().toString());
  const lsc::block::Block& block = read.value();

  GeneratedGlue glue;
  glue.model = NativeBlockModel::build(block, request.blockName);

  // 1. Which handlers and creation procedures the sources define.
  const std::set<std::string> wanted = glue.model.definableNames();
  std::set<std::string> defined;
  std::map<std::string, std::filesystem::path> definedIn;
  std::vector<std::filesystem::path> headers;
  for (const std::filesystem::path& source : request.sources) {
    if (source.extension() == ".h") {
      headers.push_back(source);
      continue;
    }
    for (const std::string& name : findDefinitions(readText(source), wanted)) {
      defined.insert(name);
      definedIn.emplace(name, source);
    }
  }
  glue.model.markWritten(defined);

  // 2. Headers of the native classes the glue names.
  std::map<std::string, std::string> classHeaders;
  std::set<std::string> classNames = glue.model.receiverClassNames();
  for (const NativeClass& entry : glue.model.classes) {
    classNames.insert(entry.classType);
    if (!entry.instanceType.empty()) classNames.insert(entry.instanceType);
  }
  for (const std::string& name : classNames) {
    const std::filesystem::path header = findClassHeader(name, headers);
    if (header.empty()) continue;
    const std::filesystem::path relative =
        request.includeRoot.empty() ? header : std::filesystem::relative(header, request.includeRoot);
    classHeaders.emplace(name, relative.generic_string());
  }

  // 3. The files.
  std::ostringstream header;
  writeGlueHeader(glue.model, header);
  glue.header = header.str();
  std::ostringstream source;
  writeGlueSource({glue.model, block, request.blockBytes, classHeaders}, source);
  glue.source = source.str();
  std::ostringstream classIds;
  writeClassIds(glue.model, classIds);
  glue.classIds = classIds.str();
  glue.places = writePlaces(glue.model, definedIn, request.includeRoot);
  return glue;
}

}  // namespace lsgluegen

#include "tools/lsgluegen/generator/GlueGenerator.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/lsc/block/BlockReader.h"
#include "tools/lsgluegen/generator/ClassIdsWriter.h"
#include "tools/lsgluegen/generator/ConstantsWriter.h"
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

// The scanned headers, each read (without comments and literals) the first time a search needs it.
class HeaderIndex {
 public:
  explicit HeaderIndex(const std::vector<std::filesystem::path>& headers) : headers_(headers) {}

  // The one header that defines the class, among those named after it or (byName false) all.
  std::filesystem::path find(const std::string& className, bool byName) {
    std::filesystem::path found;
    for (const std::filesystem::path& header : headers_) {
      if (header.extension() != ".h" || (byName && header.stem() != className)) continue;
      if (!definesClass(code(header), className)) continue;
      if (!found.empty()) return {};
      found = header;
    }
    return found;
  }

 private:
  const std::string& code(const std::filesystem::path& header) {
    auto found = code_.find(header);
    if (found == code_.end()) found = code_.emplace(header, stripCommentsAndLiterals(readText(header))).first;
    return found->second;
  }

  const std::vector<std::filesystem::path>& headers_;
  std::map<std::filesystem::path, std::string> code_;
};

std::string includePath(const std::filesystem::path& header, const std::filesystem::path& includeRoot) {
  return (includeRoot.empty() ? header : std::filesystem::relative(header, includeRoot)).generic_string();
}

}  // namespace

std::filesystem::path findClassHeader(const std::string& className, const std::vector<std::filesystem::path>& headers) {
  return HeaderIndex(headers).find(className, true);
}

std::filesystem::path findDefiningHeader(const std::string& className, const std::vector<std::filesystem::path>& headers) {
  return HeaderIndex(headers).find(className, false);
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

  // 2. Headers of the native classes the glue names: those named after their class give the class
  // table its native sizes and the thunks their receivers' types.
  HeaderIndex index(headers);
  std::map<std::string, std::string> classHeaders;
  std::set<std::string> classNames = glue.model.receiverClassNames();
  for (const NativeClass& entry : glue.model.classes) {
    classNames.insert(entry.classType);
    if (!entry.instanceType.empty()) classNames.insert(entry.instanceType);
  }
  for (const std::string& name : classNames) {
    const std::filesystem::path header = index.find(name, true);
    if (!header.empty()) classHeaders.emplace(name, includePath(header, request.includeRoot));
  }
  // A generated creation procedure names its C++ class, which some header must define; one found
  // under another file name is only included, and changes no size.
  std::map<std::string, std::string> creationHeaders;
  for (const NativeClass& entry : glue.model.classes) {
    const std::string name = entry.creationClass();
    if (name.empty() || classHeaders.contains(name) || creationHeaders.contains(name)) continue;
    const std::filesystem::path header = index.find(name, false);
    if (header.empty()) {
      throw GlueError("class " + entry.displayName + ": its native metadata has create=, but no scanned header (or more " +
                      "than one) defines " + name);
    }
    creationHeaders.emplace(name, includePath(header, request.includeRoot));
  }

  // 3. The files.
  std::ostringstream header;
  writeGlueHeader(glue.model, header);
  glue.header = header.str();
  std::ostringstream source;
  writeGlueSource({glue.model, block, request.blockBytes, classHeaders, creationHeaders}, source);
  glue.source = source.str();
  std::ostringstream classIds;
  writeClassIds(glue.model, classIds);
  glue.classIds = classIds.str();
  std::ostringstream constants;
  writeConstants(glue.model, constants);
  glue.constants = constants.str();
  glue.places = writePlaces(glue.model, definedIn, request.includeRoot);
  return glue;
}

}  // namespace lsgluegen

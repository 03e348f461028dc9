#pragma once

// Random well-formed XML documents made by python3, for the legacy XML tests: the generator's Python
// functions, and a runner for the scripts that use them.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace lumio::testing {

// Python functions over `r`, a random.Random the script makes first: text(n) mixes letters, white
// space, non-ASCII characters and references; value() is such a text for an attribute;
// element(depth) is an element with up to three attributes (either quote) and up to four children:
// elements, comments, CDATA sections and texts.
inline constexpr const char* kRandomXmlDocumentFunctions =
    "chars = ['a', 'b', 'Z', ' ', '\\n', '\\t', '\\u00e9', '\\u263a', '&amp;', '&lt;', '&gt;', '&quot;', '&apos;', '&#65;', '&#x263a;', '&#233;']\n"
    "def text(n): return ''.join(r.choice(chars) for _ in range(r.randint(0, n)))\n"
    "def value(): return text(6).replace('\\n', ' ').replace('\\t', ' ')\n"
    "def element(depth):\n"
    "    name = r.choice(['a', 'b', 'item', 'x-y', 'n1', 'p:q'])\n"
    "    attrs = ''.join(' k%d=%s' % (i, r.choice(['\"%s\"', \"'%s'\"]) % value().replace('\"', '&quot;').replace(\"'\", '&apos;')) for i in range(r.randint(0, 3)))\n"
    "    if depth > 3 or r.random() < 0.3: return '<%s%s/>' % (name, attrs)\n"
    "    body = ''\n"
    "    for _ in range(r.randint(0, 4)):\n"
    "        k = r.random()\n"
    "        body += element(depth + 1) if k < 0.4 else ('<!--' + text(4).replace('-', '') + '-->' if k < 0.5 else ('<![CDATA[' + text(5) + ']]>' if k < 0.6 else text(8)))\n"
    "    return '<%s%s>%s</%s>' % (name, attrs, body, name)\n";

// The output of a python3 script (it goes through a file, as it quotes with both kinds of quote);
// none when python3 cannot run it.
inline std::optional<std::string> runPythonScript(const std::string& script, const char* fileName) {
    const std::filesystem::path scriptFile = std::filesystem::temp_directory_path() / fileName;
    std::ofstream(scriptFile) << script;
    std::FILE* pipe = popen(("python3 '" + scriptFile.string() + "'").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    std::array<char, 65536> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) output += chunk.data();
    const int closed = pclose(pipe);
    std::filesystem::remove(scriptFile);
    if (closed != 0) return std::nullopt;
    return output;
}

inline std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace lumio::testing

#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/Parser.h"
#include "tools/lsc/syntax/SourceFiles.h"
#include "tools/lsc/syntax/SyntaxTree.h"
#include "tools/lsc/syntax/TreePrinter.h"

namespace lsc::testing {

// One parse of one source text, named "test.ls", with its tree and diagnostics kept for inspection.
struct ParsedSource {
    SourceFiles files;
    Diagnostics diagnostics{files};
    SyntaxTree tree;
    Node* program = nullptr;

    explicit ParsedSource(std::string_view source) {
        uint32_t id = files.add("test.ls", std::string(source));
        Parser parser(tree, files, id, diagnostics);
        program = parser.parseProgram();
    }

    [[nodiscard]] std::string errors() const { return diagnostics.toString(); }
};

inline constexpr size_t kOneLine = static_cast<size_t>(-1);

// The whole program's dump, or its errors when there are any.
inline std::string dumpProgram(std::string_view source, TreePrintOptions options = {}) {
    ParsedSource parsed(source);
    if (parsed.diagnostics.hasErrors()) return parsed.errors();
    return TreePrinter::print(parsed.program, options);
}

// The dump of the program's only directive, or the errors.
inline std::string dumpDirective(std::string_view source) {
    ParsedSource parsed(source);
    if (parsed.diagnostics.hasErrors()) return parsed.errors();
    if (parsed.program->children.size() != 1) return "expected one directive, got " + TreePrinter::print(parsed.program);
    return TreePrinter::print(parsed.program->child(0));
}

// The dump of an expression, parsed as an expression statement, or the errors.
inline std::string dumpExpression(std::string_view expression) {
    ParsedSource parsed(std::string(expression) + ";");
    if (parsed.diagnostics.hasErrors()) return parsed.errors();
    Node* statement = parsed.program->child(0);
    if (parsed.program->children.size() != 1 || statement->kind != NodeKind::ExprStmt) {
        return "not a single expression: " + TreePrinter::print(parsed.program);
    }
    return TreePrinter::print(statement->child(0), TreePrintOptions{.lineWidth = kOneLine});
}

// A row of a table of source → expected text.
struct Case {
    const char* source;
    const char* expected;
};

// Checks each row's source against the one-line dump of it parsed as an expression.
inline void expectExpressions(std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(dumpExpression(row.source), row.expected);
    }
}

// Checks each row's source against the dump of its only directive.
inline void expectDirectives(std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(dumpDirective(row.source), row.expected);
    }
}

}  // namespace lsc::testing

#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/Lexer.h"
#include "tools/lsc/syntax/SourceFiles.h"
#include "tools/lsc/syntax/SyntaxTree.h"

namespace lsc {

// Parses one source file of our script language into a syntax tree (layouts in NodeKinds.def).
// Errors go to the diagnostics with their file, line and column. After an error the parser skips to
// the end of the statement or definition and goes on, so one run reports every independent error;
// it stops early only when nesting passes kMaxNesting or the diagnostics' error limit is reached.
// parseProgram() always returns a Program node, holding what could be parsed.
class Parser {
public:
    // Nesting depth at which parsing stops with an error instead of risking the stack. Directives,
    // statements, expression operands and unary operators each count one level: about 500 nested
    // parentheses, blocks or functions.
    static constexpr int kMaxNesting = 1000;

    Parser(SyntaxTree& tree, const SourceFiles& files, uint32_t fileId, Diagnostics& diagnostics);

    [[nodiscard]] Node* parseProgram();

private:
    // Where a directive appears: it decides which definitions and attributes are allowed.
    enum class Scope { Program, Package, Class, Interface, Local };

    // Thrown after an error has been reported; caught where the parser can resynchronise.
    struct Abort {};

    // A break or continue target within the current function.
    struct JumpTarget {
        std::string label;  // "" for an unlabelled loop or switch
        bool loop = false;
        bool isSwitch = false;
    };

    class NestingGuard {
    public:
        explicit NestingGuard(Parser& parser);
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser_;
    };

    // ---- Tokens (Parser.cpp)
    [[nodiscard]] const Token& token() { return peek(0); }
    [[nodiscard]] const Token& peek(size_t ahead);
    [[nodiscard]] Token& current();
    [[nodiscard]] bool at(TokenKind kind) { return token().kind == kind; }
    [[nodiscard]] bool atWord(std::string_view word);
    [[nodiscard]] bool peekIsWord(size_t ahead, std::string_view word);
    void advance();
    [[nodiscard]] Token take();
    [[nodiscard]] bool accept(TokenKind kind);
    void expect(TokenKind kind, std::string_view context);
    [[nodiscard]] std::string expectIdentifier(std::string_view what);
    // Ends a statement: a ';', or an inserted one before '}', at the end of the file or after a line break.
    void endStatement();
    // Replaces the current token by its tail after `length` bytes, as kind `rest` (":*=" types).
    void splitToken(size_t length, TokenKind rest);
    void rescanAsRegExp();
    [[nodiscard]] Node* make(NodeKind kind, const Token& at) { return tree_.make(kind, at.location); }
    [[nodiscard]] Node* make(NodeKind kind, SourceLocation at) { return tree_.make(kind, at); }

    // ---- Errors and recovery (Parser.cpp)
    void error(SourceLocation location, MessageId id, std::initializer_list<std::string_view> arguments = {});
    [[noreturn]] void fail(SourceLocation location, MessageId id,
                           std::initializer_list<std::string_view> arguments = {});
    [[noreturn]] void failExpected(std::string_view what);
    [[nodiscard]] std::string describe(const Token& token) const;
    // Skips to a point where a new directive can start: after ';', before '}', before a line that
    // starts with a statement keyword, or after a balanced '{...}'.
    void synchronize();
    // What ends a list of directives: the end of the file, a '}', or (in a switch) also the next clause.
    enum class ListEnd { File, Brace, Clause };
    // Parses directives into `parent` until the list's end (not consumed).
    void parseDirectives(Node* parent, Scope scope, ListEnd end);

    // ---- Directives and definitions (ParserDefinitions.cpp)
    [[nodiscard]] Node* parseDirective(Scope scope);
    [[nodiscard]] bool atMetadata();
    [[nodiscard]] Node* parseMetadata();
    [[nodiscard]] bool atAttribute();
    [[nodiscard]] bool atNamespaceDefinition();
    [[nodiscard]] bool atUseNamespace();
    [[nodiscard]] Node* parsePackage();
    [[nodiscard]] Node* parseImport();
    [[nodiscard]] Node* parseUseNamespace();
    [[nodiscard]] Node* parseClass(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope);
    [[nodiscard]] Node* parseInterface(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope);
    [[nodiscard]] Node* parseFunctionDefinition(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope);
    [[nodiscard]] Node* parseNamespaceDefinition(Node* attributes, uint32_t modifiers, SourceLocation start);
    // `var`/`const` and its bindings, without the statement end.
    [[nodiscard]] Node* parseVarDefinition(Node* attributes, uint32_t modifiers, SourceLocation start, bool allowIn);
    void checkModifiers(uint32_t modifiers, uint32_t allowed, SourceLocation start, std::string_view what);
    // After `function` (and `get`/`set`): parameters, return type and body. `name` is "" for anonymous.
    [[nodiscard]] Node* parseFunctionRest(const Token& start, std::string name, bool bodyRequired);
    [[nodiscard]] Node* parseParams();
    [[nodiscard]] Node* parseTypeAnnotation(bool allowVoid);
    [[nodiscard]] Node* parseTypeName(bool allowVoid);
    [[nodiscard]] Node* parseTypeList();
    // After "Name.<": the parameter type and the closing '>' (split off a '>>', '>=' ...).
    [[nodiscard]] Node* parseTypeParameter();
    void expectTypeClose();
    [[nodiscard]] std::string parseDottedName(std::string_view what, bool allowWildcard);

    // ---- Statements (ParserStatements.cpp)
    [[nodiscard]] Node* parseStatement();
    [[nodiscard]] Node* parseBlock();
    [[nodiscard]] Node* parseIf();
    [[nodiscard]] Node* parseFor();
    [[nodiscard]] Node* parseWhile();
    [[nodiscard]] Node* parseDoWhile();
    [[nodiscard]] Node* parseSwitch();
    [[nodiscard]] Node* parseTry();
    [[nodiscard]] Node* parseJump(NodeKind kind);
    [[nodiscard]] Node* parseReturn();
    [[nodiscard]] Node* parseThrow();
    [[nodiscard]] Node* parseWith();
    [[nodiscard]] Node* parseDefaultXmlNamespace();
    [[nodiscard]] Node* parseLabeled();
    [[nodiscard]] Node* parseParenthesised();
    // A loop or switch body with its jump target pushed.
    [[nodiscard]] Node* parseBodyOf(JumpTarget target);

    // ---- Expressions (ParserExpressions.cpp)
    [[nodiscard]] Node* parseExpression(bool allowIn = true);
    [[nodiscard]] Node* parseAssignment(bool allowIn = true);
    [[nodiscard]] Node* parseConditional(bool allowIn);
    [[nodiscard]] Node* parseBinary(int minPrecedence, bool allowIn);
    [[nodiscard]] Node* parseUnary();
    [[nodiscard]] Node* parsePostfix();
    [[nodiscard]] Node* parseMemberOrCall(bool allowCall);
    // The name after '.' or '..': a word, '*', '@' name or ns::name.
    [[nodiscard]] Node* parseMemberName(const Token& dot);
    [[nodiscard]] Node* parsePrimary();
    [[nodiscard]] Node* parseQualifiedRest(Node* qualifier);
    [[nodiscard]] Node* parseArrayLiteral();
    // After "new <T>": the elements of a vector literal.
    [[nodiscard]] Node* parseVectorLiteral(const Token& keyword);
    // '@' and what follows: name, '*', ns::name or [expression].
    [[nodiscard]] Node* parseAttributeName();
    [[nodiscard]] Node* parseObjectLiteral();
    void parseArguments(Node* call);

    // ---- XML literals (ParserXml.cpp). The markup is read straight from the source text; the
    // lexer is restarted inside each {expression} and after the literal.
    struct XmlCursor {
        size_t offset = 0;
        uint32_t line = 1;
        uint32_t column = 1;
    };
    [[nodiscard]] Node* parseXmlLiteral();
    void parseXmlElement(XmlCursor& cursor, Node* literal, std::string& markup);
    void parseXmlContent(XmlCursor& cursor, Node* literal, std::string& markup);
    // A tag or attribute name: literal text, or an {expression}; returns the literal text ("" for an expression).
    [[nodiscard]] std::string parseXmlName(XmlCursor& cursor, Node* literal, std::string& markup);
    void parseXmlEmbedded(XmlCursor& cursor, Node* literal, std::string& markup, const char* role);
    // Copies markup up to and including `terminator`; false at the end of the text.
    [[nodiscard]] bool copyXmlUntil(XmlCursor& cursor, std::string_view terminator, std::string& markup);
    void advanceXml(XmlCursor& cursor, size_t count);
    [[nodiscard]] bool xmlAt(const XmlCursor& cursor, std::string_view text) const;
    [[noreturn]] void failXml(const XmlCursor& cursor, MessageId id);
    void flushXmlMarkup(Node* literal, std::string& markup, const XmlCursor& cursor);
    // Drops the tokens looked at and lexes on from `cursor`.
    void resumeLexingAt(const XmlCursor& cursor);
    // Reports `message` unless `target` can be assigned to (a name, member or element).
    void checkAssignable(const Node* target, MessageId id, std::initializer_list<std::string_view> arguments = {});

    SyntaxTree& tree_;
    uint32_t fileId_;
    std::string_view source_;
    Diagnostics& diagnostics_;
    Lexer lexer_;
    // The tokens lexed but not consumed yet, as a ring: the grammar never looks more than
    // kLookahead - 1 tokens past the current one.
    static constexpr size_t kLookahead = 4;
    std::array<Token, kLookahead> lookahead_;
    size_t lookaheadStart_ = 0;
    size_t lookaheadCount_ = 0;
    // Tokens consumed so far: recovery uses it to make sure every attempt moves forward.
    size_t consumed_ = 0;
    int nesting_ = 0;
    bool stopped_ = false;
    // Errors are not reported before this many tokens have been consumed (set after recovery).
    size_t quietUntil_ = 0;
    // Function bodies open around the current point, and the jump targets of the innermost one.
    int functionDepth_ = 0;
    std::vector<JumpTarget> jumpTargets_;
    // Labels just pushed whose statement has not started yet ("a: b: while ...").
    size_t pendingLabels_ = 0;
};

}  // namespace lsc

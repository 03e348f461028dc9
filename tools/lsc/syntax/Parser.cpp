#include "tools/lsc/syntax/Parser.h"

namespace lsc {
namespace {

// A directive that fails on the very token where recovery stopped is a leftover of the earlier
// error: nothing is reported until one token after that point has been consumed.
constexpr size_t kQuietTokens = 1;

}  // namespace

Parser::NestingGuard::NestingGuard(Parser& parser) : parser_(parser) {
    if (++parser_.nesting_ > kMaxNesting) {
        --parser_.nesting_;
        parser_.stopped_ = true;
        parser_.fail(parser_.token().location, MessageId::NestingTooDeep, {std::to_string(kMaxNesting)});
    }
}

Parser::Parser(SyntaxTree& tree, const SourceFiles& files, uint32_t fileId, Diagnostics& diagnostics)
    : tree_(tree),
      fileId_(fileId),
      source_(files.text(fileId)),
      diagnostics_(diagnostics),
      lexer_(files.text(fileId), fileId, diagnostics) {}

Node* Parser::parseProgram() {
    Node* program = make(NodeKind::Program, SourceLocation{fileId_, 1, 1});
    try {
        parseDirectives(program, Scope::Program, ListEnd::File);
    } catch (const Abort&) {
        // Stopped: nesting too deep or too many errors; the diagnostics say which.
    }
    return program;
}

// ---- Tokens

const Token& Parser::peek(size_t ahead) {
    if (ahead >= kLookahead) ahead = kLookahead - 1;
    while (lookaheadCount_ <= ahead) {
        lookahead_[(lookaheadStart_ + lookaheadCount_) % kLookahead] = lexer_.next();
        ++lookaheadCount_;
    }
    return lookahead_[(lookaheadStart_ + ahead) % kLookahead];
}

Token& Parser::current() {
    (void)peek(0);
    return lookahead_[lookaheadStart_];
}

bool Parser::atWord(std::string_view word) { return peekIsWord(0, word); }

bool Parser::peekIsWord(size_t ahead, std::string_view word) {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Identifier && t.text == word;
}

void Parser::advance() {
    (void)peek(0);
    lookaheadStart_ = (lookaheadStart_ + 1) % kLookahead;
    --lookaheadCount_;
    ++consumed_;
}

Token Parser::take() {
    Token taken = std::move(current());
    advance();
    return taken;
}

bool Parser::accept(TokenKind kind) {
    if (!at(kind)) return false;
    advance();
    return true;
}

void Parser::expect(TokenKind kind, std::string_view context) {
    if (accept(kind)) return;
    std::string what = "'" + std::string(tokenSpelling(kind)) + "'";
    if (!context.empty()) what += " " + std::string(context);
    failExpected(what);
}

std::string Parser::expectIdentifier(std::string_view what) {
    if (!at(TokenKind::Identifier)) failExpected(what);
    return take().text;
}

void Parser::endStatement() {
    if (accept(TokenKind::Semicolon)) return;
    const Token& next = token();
    if (next.kind == TokenKind::RightBrace || next.kind == TokenKind::EndOfFile || next.newlineBefore) return;
    failExpected("';'");
}

void Parser::splitToken(size_t length, TokenKind rest) {
    Token& split = current();
    split.kind = rest;
    split.offset += static_cast<uint32_t>(length);
    split.location.column += static_cast<uint32_t>(length);
    split.newlineBefore = false;
}

void Parser::rescanAsRegExp() {
    // Tokens lexed after the slash were lexed as if it divided; they are dropped and lexed again.
    Token& slash = current();
    slash = lexer_.rescanAsRegExp(slash);
    lookaheadCount_ = 1;
}

// ---- Errors and recovery

void Parser::error(SourceLocation location, MessageId id, std::initializer_list<std::string_view> arguments) {
    // One error per place: a broken construct often fails again at the same token on the way out.
    const std::vector<Diagnostic>& reported = diagnostics_.entries();
    bool samePlace = !reported.empty() && reported.back().location.file == location.file &&
                     reported.back().location.line == location.line &&
                     reported.back().location.column == location.column;
    if (!samePlace && consumed_ >= quietUntil_) diagnostics_.report(location, id, arguments);
    if (diagnostics_.limitReached()) stopped_ = true;
}

void Parser::fail(SourceLocation location, MessageId id, std::initializer_list<std::string_view> arguments) {
    error(location, id, arguments);
    throw Abort{};
}

void Parser::failExpected(std::string_view what) {
    fail(token().location, MessageId::ExpectedToken, {std::string(what), describe(token())});
}

std::string Parser::describe(const Token& t) const {
    switch (t.kind) {
        case TokenKind::EndOfFile: return "end of file";
        case TokenKind::Identifier: return "identifier '" + t.text + "'";
        case TokenKind::NumberLiteral: return "number";
        case TokenKind::StringLiteral: return "string literal";
        case TokenKind::RegExpLiteral: return "regular expression";
        default: return "'" + std::string(tokenSpelling(t.kind)) + "'";
    }
}

namespace {

// Words that start a new statement or definition when they begin a line.
bool startsDirective(TokenKind kind) {
    switch (kind) {
        case TokenKind::Var:
        case TokenKind::Const:
        case TokenKind::Function:
        case TokenKind::Class:
        case TokenKind::Interface:
        case TokenKind::Package:
        case TokenKind::Import:
        case TokenKind::Public:
        case TokenKind::Private:
        case TokenKind::Protected:
        case TokenKind::Internal:
        case TokenKind::If:
        case TokenKind::For:
        case TokenKind::While:
        case TokenKind::Do:
        case TokenKind::Switch:
        case TokenKind::Try:
        case TokenKind::Return:
        case TokenKind::Throw:
        case TokenKind::Break:
        case TokenKind::Continue:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Parser::synchronize() {
    size_t start = consumed_;
    int depth = 0;
    while (!at(TokenKind::EndOfFile)) {
        const Token& t = token();
        if (depth == 0 && consumed_ > start && t.newlineBefore && startsDirective(t.kind)) return;
        if (t.kind == TokenKind::LeftBrace) {
            ++depth;
        } else if (t.kind == TokenKind::RightBrace) {
            if (depth == 0) return;
            --depth;
            advance();
            if (depth == 0) return;
            continue;
        } else if (t.kind == TokenKind::Semicolon && depth == 0) {
            advance();
            return;
        }
        advance();
    }
}

void Parser::parseDirectives(Node* parent, Scope scope, ListEnd end) {
    while (true) {
        if (stopped_) throw Abort{};
        if (at(TokenKind::EndOfFile)) return;
        if (at(TokenKind::RightBrace)) {
            if (end != ListEnd::File) return;
            error(token().location, MessageId::UnexpectedBrace);
            advance();
            continue;
        }
        if (end == ListEnd::Clause &&
            (at(TokenKind::Case) || (at(TokenKind::Default) && peek(1).kind == TokenKind::Colon))) {
            return;
        }
        size_t before = consumed_;
        try {
            if (Node* directive = parseDirective(scope)) parent->children.push_back(directive);
        } catch (const Abort&) {
            if (stopped_) throw;
            synchronize();
            if (consumed_ == before && !at(TokenKind::EndOfFile) && !at(TokenKind::RightBrace)) advance();
            quietUntil_ = consumed_ + kQuietTokens;
        }
    }
}

}  // namespace lsc
